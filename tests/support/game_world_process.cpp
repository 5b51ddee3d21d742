/*
 * Runs the game world server as a child process for tests, either kept alive behind an object or
 * run once to its end. Both ways go through Spawn, which sends stdout down a pipe and stderr into
 * a temporary file. The constructor returns once two port lines have come through the pipe; the
 * admin port then carries the control requests as small HTTP POSTs. Running and Stop share a flag
 * and a saved status, because a child can be reaped just once.
 */
#include "support/game_world_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// mkstemp writes the unique name into the string itself and creates the file, which the caller has
// to unlink.
std::string TempFile(const char* stem) {
    std::string pattern = std::string("/tmp/") + stem + "-XXXXXX";
    int fd = mkstemp(pattern.data());
    if (fd < 0) throw std::runtime_error("cannot create a temporary file");
    close(fd);
    return pattern;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Forks and runs the server with stdout on a pipe and stderr in a file.
pid_t Spawn(const std::vector<std::string>& arguments, const std::string& errorFile, int& readFd) {
    int fds[2];
    // Both ends close on exec, while the copy dup2 puts on stdout stays open, so the server holds
    // the pipe through its stdout alone.
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("cannot create a pipe");
    std::string binary = GameWorldBinary();
    std::vector<char*> argv;
    argv.push_back(binary.data());
    std::vector<std::string> copies(arguments);
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        throw std::runtime_error("cannot fork");
    }
    if (pid == 0) {
        int err = open(errorFile.c_str(), O_WRONLY | O_TRUNC);
        dup2(fds[1], STDOUT_FILENO);
        if (err >= 0) dup2(err, STDERR_FILENO);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    // The parent has to give up its write end: while that is open, reading would not report the
    // end after the server exits.
    close(fds[1]);
    readFd = fds[0];
    return pid;
}

/// Reads from fd until `lines` lines are complete, the writer closes or the
/// deadline passes; the lines without their ends.
std::vector<std::string> ReadFirstLines(int fd, size_t lines, Clock::time_point deadline,
                                        bool& complete) {
    std::string text;
    complete = false;
    const auto count = [&] {
        return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    };
    while (count() < lines) {
        int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        // Also the way out after poll has timed out or been interrupted, since both go round the
        // loop again. Lines gathered so far are dropped, and complete stays false.
        if (left <= 0) return {};
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, left) <= 0) continue;
        char buffer[256];
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return {};
        text.append(buffer, static_cast<size_t>(n));
    }
    complete = true;
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; result.size() < lines && std::getline(in, line);) result.push_back(line);
    return result;
}

/// The port a line of the world's output gives after `prefix`, or 0.
uint16_t PortOf(const std::string& line, const std::string& prefix) {
    if (line.compare(0, prefix.size(), prefix) != 0) return 0;
    char* end = nullptr;
    const unsigned long port = std::strtoul(line.c_str() + prefix.size(), &end, 10);
    // With the prefix "admin ", the line "admin 8081" gives 8081, but "admin 8081x" and "admin
    // 70000" give 0, the same as a missing prefix.
    if (port > 65535 || *end != '\0') return 0;
    return static_cast<uint16_t>(port);
}

/// waitpid with a deadline; true when the child has been reaped.
bool WaitUntil(pid_t pid, int& status, Clock::time_point deadline) {
    for (;;) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return true;
        // An error other than an interruption, such as a child already reaped, ends the wait too;
        // status then keeps the caller's value.
        if (done < 0 && errno != EINTR) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

std::string GameWorldBinary() { return std::string(QUORVEL_BINARY_DIR) + "/quorvel-gameworld"; }

std::string GameWorldFile(const std::string& name) {
    return std::string(QUORVEL_SOURCE_DIR) + "/tests/data/worlds/" + name;
}

std::string DemoWorldFile() {
    return std::string(QUORVEL_SOURCE_DIR) + "/tools/gameworld/worlds/demo.json";
}

GameWorldProcess::GameWorldProcess(const std::string& worldFile,
                                   const std::vector<std::string>& extraOptions, int startLimitMs)
    : errorFile_(TempFile("quorvel-gameworld-err")) {
    // Port 0 lets the system pick free ports, whose numbers are then read back from the output.
    std::vector<std::string> arguments = {"--port", "0", "--admin-port", "0", "--world", worldFile};
    arguments.insert(arguments.end(), extraOptions.begin(), extraOptions.end());
    int readFd = -1;
    pid_ = Spawn(arguments, errorFile_, readFd);
    bool complete = false;
    const std::vector<std::string> lines =
        ReadFirstLines(readFd, 2, Clock::now() + std::chrono::milliseconds(startLimitMs), complete);
    close(readFd);
    port_ = complete ? PortOf(lines[0], "") : 0;
    adminPort_ = complete ? PortOf(lines[1], "admin ") : 0;
    // No destructor runs for an object whose constructor throws, so the child and the file are
    // cleared here. Stopping first lets the server finish writing before its error text is read,
    // and the file goes last because the message is built from it.
    if (port_ == 0 || adminPort_ == 0) {
        Stop();
        std::string message = "quorvel-gameworld printed no port: " + ErrorOutput();
        unlink(errorFile_.c_str());
        throw std::runtime_error(message);
    }
}

bool GameWorldProcess::ForgetSessions() { return Administer("/forget-sessions"); }

bool GameWorldProcess::ForgetSessionsAfter(int requests) {
    return Administer("/forget-sessions?after=" + std::to_string(requests));
}

bool GameWorldProcess::HoldBuildPages() { return Administer("/hold-build-pages"); }

bool GameWorldProcess::ReleaseBuildPages() { return Administer("/release-build-pages"); }

bool GameWorldProcess::DropConnections() { return Administer("/reset-connections"); }

bool GameWorldProcess::Advance(int64_t seconds) {
    return Administer("/advance?seconds=" + std::to_string(seconds));
}

bool GameWorldProcess::DropConnectionsAfter(int requests) {
    return Administer("/reset-connections?after=" + std::to_string(requests));
}

bool GameWorldProcess::Administer(const std::string& path) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(adminPort_);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        const std::string request = "POST " + path +
                                    " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n"
                                    "Connection: close\r\n\r\n";
        // MSG_NOSIGNAL turns a connection closed by the world into a failed send; SIGPIPE would
        // otherwise end the test program.
        if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(request.size())) {
            // Until the world closes: the answer comes once the deed is done.
            const Clock::time_point deadline =
                Clock::now() + std::chrono::milliseconds(kEventLimitMs);
            char buffer[512];
            for (;;) {
                const int left = static_cast<int>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                        .count());
                pollfd p{fd, POLLIN, 0};
                if (left <= 0 || poll(&p, 1, left) <= 0) break;
                const ssize_t n = read(fd, buffer, sizeof buffer);
                if (n <= 0) break;
                answer.append(buffer, static_cast<size_t>(n));
            }
        }
    }
    close(fd);
    // The 12 characters cover version and status code, so "HTTP/1.1 404" differs at the tenth. An
    // empty answer, left by a failed connect or send, compares unequal too.
    return answer.compare(0, 12, "HTTP/1.1 200") == 0;
}

GameWorldProcess::~GameWorldProcess() {
    Stop();
    unlink(errorFile_.c_str());
}

bool GameWorldProcess::Running() {
    if (stopped_) return false;
    int status = 0;
    // WNOHANG reaps the child if it has ended, so its status is kept for a later Stop, which must
    // not signal a pid the system may have reused.
    if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
    status_ = status;
    stopped_ = true;
    return false;
}

// Returns the raw wait status, to be read with WIFEXITED and its kin, or -1 when SIGTERM brought
// no end within the limit and SIGKILL was needed. Later calls return the saved value, so the
// destructor may follow an explicit Stop.
int GameWorldProcess::Stop() {
    if (stopped_ || pid_ <= 0) return status_;
    stopped_ = true;
    kill(pid_, SIGTERM);
    int status = 0;
    if (WaitUntil(pid_, status, Clock::now() + std::chrono::milliseconds(kEventLimitMs)))
        return status_ = status;
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    return status_ = -1;
}

std::string GameWorldProcess::ErrorOutput() const { return ReadFile(errorFile_); }

GameWorldRun RunGameWorld(const std::vector<std::string>& arguments, int limitMs) {
    std::string errorFile = TempFile("quorvel-gameworld-err");
    int readFd = -1;
    pid_t pid = Spawn(arguments, errorFile, readFd);
    GameWorldRun run;
    // One deadline covers reading and reaping: with limitMs 1000 and output closed after 900 ms,
    // about 100 ms remain for the exit.
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    // Collect standard output until the server closes it, then reap it.
    for (;;) {
        int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        if (left <= 0) break;
        pollfd p{readFd, POLLIN, 0};
        if (poll(&p, 1, left) <= 0) continue;
        char buffer[512];
        ssize_t n = read(readFd, buffer, sizeof buffer);
        if (n <= 0) break;
        run.output.append(buffer, static_cast<size_t>(n));
    }
    close(readFd);
    int status = 0;
    // A server that overruns the limit is killed, and one ended by a signal fails WIFEXITED; in
    // both cases exitCode keeps its initial value.
    if (!WaitUntil(pid, status, deadline)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    } else if (WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
    }
    run.errorOutput = ReadFile(errorFile);
    unlink(errorFile.c_str());
    return run;
}
