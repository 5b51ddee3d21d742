/*
 * Starts a D-Bus daemon and, unless told otherwise, a notification service as child processes, and
 * reads back what the service got. Everything they share lies in one temporary folder: the socket,
 * the configuration, an error file both append to, and the files the recording service writes. The
 * daemon comes first, its printed address goes into the environment, and the service inherits it
 * from there. Later calls either read the recording service's files or ask dunst through dunstctl,
 * so the server chosen at construction decides which path they take. The destructor stops both
 * children and removes the folder.
 */
#include "support/notification_bus.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/run_program.h"

namespace {

using Clock = std::chrono::steady_clock;

// A file that does not exist reads as "", so Received gives an empty list before the service has
// written anything.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A session bus that only listens on the folder's socket and activates nothing.
std::string BusConfig(const std::string& folder) {
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n  <type>session</type>\n  <listen>unix:path=" +
           folder +
           "/bus</listen>\n  <auth>EXTERNAL</auth>\n  <policy context=\"default\">\n"
           "    <allow user=\"*\"/>\n    <allow send_destination=\"*\"/>\n"
           "    <allow receive_sender=\"*\"/>\n    <allow own=\"*\"/>\n"
           "  </policy>\n</busconfig>\n";
}

/// Runs the program with its output on outputFd (when given) and its errors in errorFile.
pid_t Spawn(const std::vector<std::string>& arguments, int outputFd, const std::string& errorFile) {
    // execv wants writable, null-terminated strings, so the arguments are copied, and the copies
    // must outlive the pointers into them. This is done before fork so that the child has nothing
    // to allocate.
    std::vector<std::string> copies(arguments);
    std::vector<char*> argv;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (outputFd >= 0) dup2(outputFd, STDOUT_FILENO);
        // Append mode lets the daemon and the service share one error file without overwriting
        // each other.
        const int errors = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (errors >= 0) dup2(errors, STDERR_FILENO);
        execv(argv[0], argv.data());
        // Reached when execv fails. _exit leaves out the exit handlers and buffered output
        // inherited from the test process, which would otherwise run or appear twice.
        _exit(127);
    }
    return pid;
}

/// The first line the descriptor gives before the deadline, or "".
std::string FirstLine(int fd, Clock::time_point deadline) {
    std::string text;
    while (text.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return "";
        pollfd p{fd, POLLIN, 0};
        // A timeout or an interrupting signal goes back to the deadline check instead of ending
        // the wait.
        if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        char buffer[256];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // The end of the pipe before a full line means that the writer has exited or closed its
        // output.
        if (n <= 0) return "";
        text.append(buffer, static_cast<size_t>(n));
    }
    return text.substr(0, text.find('\n'));
}

/// True once dunst answers on the bus of DBUS_SESSION_BUS_ADDRESS.
bool DunstAnswers() { return RunProgram({"dunstctl", "count", "displayed"}, 5000).exitCode == 0; }

/// The notices dunst holds: waiting, shown and in its history.
size_t DunstCount() {
    const ProgramRun run = RunProgram({"dunstctl", "count"}, 5000);
    size_t count = 0;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        // The number follows the last colon of each line: "Waiting: 1", "Currently displayed: 2"
        // and "History: 3" add up to 6. Lines without a colon count for nothing.
        const size_t colon = line.rfind(':');
        if (colon != std::string::npos)
            count += std::strtoul(line.c_str() + colon + 1, nullptr, 10);
    }
    return count;
}

void StopProcess(pid_t pid) {
    // A pid of -1 stands for a child never started. Passed to kill, it would signal every process
    // the user may signal.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

}  // namespace

// A constructor that throws gets no destructor call, so each failure after a child has started
// stops the children here before throwing.
NotificationBus::NotificationBus(NoticeServer server, int startLimitMs) : server_(server) {
    std::string pattern = "/tmp/quorvel-bus-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create the bus folder");
    folder_ = pattern;
    const std::string config = folder_ + "/bus.conf";
    std::ofstream(config) << BusConfig(folder_);
    const auto deadline = Clock::now() + std::chrono::milliseconds(startLimitMs);

    int fds[2];
    // Close-on-exec keeps the pipe out of the programs started here; the copy dup2 makes on
    // standard output does not carry the flag, so the daemon can still print its address.
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("cannot create a pipe");
    daemon_ =
        Spawn({"/usr/bin/dbus-daemon", "--config-file=" + config, "--nofork", "--print-address=1"},
              fds[1], folder_ + "/errors");
    // The parent's write end must go before the read: while it is open, a daemon that dies would
    // not produce an end of file, and FirstLine would sit out the whole limit.
    close(fds[1]);
    address_ = FirstLine(fds[0], deadline);
    close(fds[0]);
    if (address_.empty()) {
        StopProcess(daemon_);
        throw std::runtime_error("dbus-daemon did not start");
    }
    // This changes the environment of the whole test process, and has to precede the next Spawn
    // and any dunstctl call, which find the bus through it.
    setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    if (server == NoticeServer::None) return;

    const std::string ready = folder_ + "/ready";
    if (server == NoticeServer::Dunst) {
        // An empty configuration: dunst's own defaults, whatever the machine's user set.
        std::ofstream(folder_ + "/dunstrc") << "";
        service_ =
            Spawn({"/usr/bin/dunst", "-config", folder_ + "/dunstrc"}, -1, folder_ + "/errors");
    } else {
        std::vector<std::string> arguments = {
            "/usr/bin/python3", QUORVEL_SOURCE_DIR "/tests/support/notification_service.py",
            folder_ + "/received", ready};
        if (server == NoticeServer::RecordingWithActions) arguments.push_back("--actions");
        service_ = Spawn(arguments, -1, folder_ + "/errors");
    }
    // dunst counts as ready once it answers a query, the recording service once its ready file
    // exists.
    while (server == NoticeServer::Dunst ? !DunstAnswers() : !std::filesystem::exists(ready)) {
        // Polling the child as well reports a service that exits early without waiting for the
        // deadline.
        if (Clock::now() > deadline || waitpid(service_, nullptr, WNOHANG) == service_) {
            const std::string errors = ReadFile(folder_ + "/errors");
            StopProcess(service_);
            StopProcess(daemon_);
            throw std::runtime_error("the notification service did not start: " + errors);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

NotificationBus::~NotificationBus() {
    // The service goes first, while its bus is still there.
    StopProcess(service_);
    StopProcess(daemon_);
    std::error_code ignored;
    // The error_code form does not throw on a failed removal, which would end the program in a
    // destructor.
    std::filesystem::remove_all(folder_, ignored);
}

std::vector<std::string> NotificationBus::Received() const {
    std::vector<std::string> lines;
    std::istringstream text(ReadFile(folder_ + "/received"));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

bool NotificationBus::WaitForCount(size_t count, int limitMs) const {
    const auto deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    // dunst writes no received file, so its own counters stand in for the number of lines.
    const auto arrived = [this] {
        return server_ == NoticeServer::Dunst ? DunstCount() : Received().size();
    };
    while (arrived() < count) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::vector<std::string> NotificationBus::Actions() const {
    std::vector<std::string> lines;
    std::istringstream text(ReadFile(folder_ + "/received.actions"));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

bool NotificationBus::InvokeLastAction() {
    // dunst invokes the action of the notice it shows on top when there is only one.
    if (server_ == NoticeServer::Dunst)
        return RunProgram({"dunstctl", "action", "0"}).exitCode == 0;
    // Success means that the signal was sent, not that the action has already been invoked.
    // Without a service the pid is -1 and the answer is false.
    return service_ > 0 && kill(service_, SIGUSR1) == 0;
}
