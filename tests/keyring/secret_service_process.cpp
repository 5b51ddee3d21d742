/*
 * Runs a private D-Bus daemon and puts on it a real keyring daemon, a connection that swallows
 * calls, or nothing. The bus is a singleton shared by all SecretServiceProcess objects: its first
 * use starts it and publishes its address in this process's environment. The constructor picks the
 * mode and, for the keyring daemon, waits until the service's name appears. Teardown waits until
 * the name is gone, because the next object claims the same name on the same bus. Both daemons
 * write stderr to log files, whose text goes into the exceptions for a failed start.
 */
#include "keyring/secret_service_process.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const char* const kSecretServiceName = "org.freedesktop.secrets";
// Only a limit for programs that never come up; the waits end on events.
const std::chrono::seconds kStartLimit(30);

// Gives an empty string when the file cannot be opened, so error paths can call it without a
// second failure.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string MakeTemporaryFolder() {
    // mkdtemp replaces the XXXXXX in place, so the returned pattern is the real folder name.
    // Removing the folder is up to the caller.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quorvel-keyring-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    return pattern;
}

/// A bus of its own: no activatable services, any connection may own any name.
std::string BusConfig(const std::string& socketPath) {
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n  <type>session</type>\n  <listen>unix:path=" +
           socketPath +
           "</listen>\n  <auth>EXTERNAL</auth>\n  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n    <allow own=\"*\"/>\n  </policy>\n"
           "</busconfig>\n";
}

/// Starts a program, stdin from `input` (or /dev/null), stdout to `output`
/// (or /dev/null), stderr to the file `errors`, with extra environment.
pid_t Spawn(const std::vector<std::string>& arguments, int input, int output,
            const std::string& errors,
            const std::vector<std::pair<std::string, std::string>>& environment) {
    // execvp wants writable char pointers, so argv points into these copies, which must not change
    // afterwards.
    std::vector<std::string> copies(arguments);
    std::vector<char*> argv;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("cannot fork");
    // The parent returns before the program has started. A program that cannot be run shows up
    // later, as a child that exited with 127.
    if (pid > 0) return pid;
    // A test program that dies leaves no daemon behind.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // From here on only the child is affected, so the parent's own environment stays as it was.
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    const int nothing = open("/dev/null", O_RDWR);
    // dup2 gives copies without the close-on-exec flag. Pipe ends opened with O_CLOEXEC thus reach
    // the program only as its standard streams.
    dup2(input >= 0 ? input : nothing, STDIN_FILENO);
    dup2(output >= 0 ? output : nothing, STDOUT_FILENO);
    const int errorFile = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(errorFile >= 0 ? errorFile : nothing, STDERR_FILENO);
    execvp(argv[0], argv.data());
    // _exit skips static destructors; a plain exit in the child could run TestBus's destructor and
    // stop the parent's bus.
    _exit(127);
}

// Reaps the child if it has ended and sets pid to -1, so that a later Stop does not signal a
// process that has been given the old number. A pid of -1 counts as exited.
bool HasExited(pid_t& pid) {
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid) pid = -1;
    return pid <= 0;
}

void Stop(pid_t& pid) {
    // Needed before kill, which takes -1 as every process it may signal and 0 as the caller's own
    // group.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    int status = 0;
    // waitpid returns 0 while the child runs; the child's pid or an error ends the loop. After ten
    // seconds SIGKILL follows, and the blocking wait reaps the child.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid = -1;
}

/// The test program's private message bus, started at first use.
class TestBus {
public:
    static TestBus& Instance() {
        // Built at the first call and destroyed at program exit. If the constructor throws, the
        // next call tries again.
        static TestBus bus;
        return bus;
    }
    ~TestBus() {
        // The connection goes before the daemon it talks to, and the folder with the socket and
        // log goes last.
        if (connection_) g_object_unref(connection_);
        Stop(pid_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    const std::string& Address() const { return address_; }
    const std::string& Folder() const { return dir_; }

    /// A new connection of the test's own to the bus.
    GDBusConnection* Connect() const {
        GError* error = nullptr;
        // Opens a separate connection instead of the process-wide shared one, so closing it
        // disturbs nobody else. The caller owns the reference.
        GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
            address_.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        if (!connection) {
            const std::string text = error->message;
            g_error_free(error);
            throw std::runtime_error("cannot reach the test bus: " + text);
        }
        return connection;
    }

    /// Waits until the name is owned (or not), or `daemon` has exited, or the
    /// limit passes; returns whether the name's state is the one wanted.
    bool WaitForName(const char* name, bool owned, pid_t& daemon) {
        // The watch delivers its callbacks to the thread's default context. With a private one
        // they run inside the iterations below, on this thread, so state needs no lock.
        GMainContext* context = g_main_context_new();
        g_main_context_push_thread_default(context);
        struct State {
            bool owned = false;
            // Tells "not owned" from "not yet reported". When waiting for a free name, {false,
            // false} keeps waiting and {false, true} ends the loop.
            bool known = false;
        } state;
        const guint watch = g_bus_watch_name_on_connection(
            connection_, name, G_BUS_NAME_WATCHER_FLAGS_NONE,
            [](GDBusConnection*, const gchar*, const gchar*, gpointer data) {
                *static_cast<State*>(data) = {true, true};
            },
            [](GDBusConnection*, const gchar*, gpointer data) {
                *static_cast<State*>(data) = {false, true};
            },
            &state, nullptr);
        const Clock::time_point deadline = Clock::now() + kStartLimit;
        while (!(state.known && state.owned == owned) && Clock::now() < deadline) {
            // A daemon that has exited will not claim the name. HasExited sets the caller's pid to
            // -1, so StopKeyring then has nothing to signal. When waiting for a free name, daemon
            // is not looked at.
            if (owned && HasExited(daemon)) break;
            // A tick now and then to look at the daemon; the name's change wakes it at once.
            GSource* tick = g_timeout_source_new(100);
            g_source_set_callback(
                tick, [](gpointer) { return G_SOURCE_REMOVE; }, nullptr, nullptr);
            g_source_attach(tick, context);
            g_main_context_iteration(context, TRUE);
            // The name's change may have ended the iteration first, leaving the timer attached.
            g_source_destroy(tick);
            g_source_unref(tick);
        }
        g_bus_unwatch_name(watch);
        // Runs what is still queued before the context is released and state goes out of scope.
        while (g_main_context_iteration(context, FALSE)) {
        }
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
        return state.known && state.owned == owned;
    }

private:
    TestBus() : dir_(MakeTemporaryFolder()) {
        const std::string config = dir_ + "/bus.conf";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the daemon reads it.
        std::ofstream(config) << BusConfig(dir_ + "/bus");
        int printed[2];
        if (pipe2(printed, O_CLOEXEC) != 0) throw std::runtime_error("cannot create a pipe");
        // With --nofork the pid is the daemon's own, so Stop signals the right process.
        pid_ = Spawn({"dbus-daemon", "--config-file=" + config, "--nofork", "--print-address=1"},
                     -1, printed[1], dir_ + "/bus.log", {});
        // While this end stayed open, a daemon that died early would not show as end of file, and
        // the read would wait out the whole limit.
        close(printed[1]);
        address_ = ReadAddress(printed[0]);
        close(printed[0]);
        if (address_.empty())
            throw std::runtime_error("the message bus did not start: " +
                                     ReadFile(dir_ + "/bus.log"));
        // Libraries in this process find the bus through this variable, so it is set before any
        // keyring code can run against the bus.
        setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
        connection_ = Connect();
    }

    /// The bus prints its address once it listens; "" when it does not.
    static std::string ReadAddress(int fd) {
        std::string line;
        const Clock::time_point deadline = Clock::now() + kStartLimit;
        pollfd ready = {fd, POLLIN, 0};
        while (line.empty() || line.back() != '\n') {
            // Each poll gets only the time left, so the limit covers the whole line and not each
            // byte. End of file counts as failure, even after part of a line.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            char c = 0;
            if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0 ||
                read(fd, &c, 1) != 1)
                return "";
            line += c;
        }
        line.pop_back();
        return line;
    }

    std::string dir_;
    std::string address_;
    pid_t pid_ = -1;
    GDBusConnection* connection_ = nullptr;
};

}  // namespace

/// A connection that owns the service's name and drops every call to it.
struct SecretServiceProcess::Silent {
    GDBusConnection* connection = nullptr;
    guint filter = 0;
    std::mutex mutex;
    std::condition_variable arrived;
    bool called = false;
};

SecretServiceProcess::SecretServiceProcess(With with) {
    // Starts the bus in every mode, including BusOnly, where nothing more is needed.
    TestBus::Instance();
    if (with == With::BusOnly) return;
    if (with == With::SilentService) {
        StartSilentService();
        return;
    }
    dir_ = MakeTemporaryFolder();
    try {
        StartKeyring();
        if (!TestBus::Instance().WaitForName(kSecretServiceName, true, keyring_))
            throw std::runtime_error("the keyring daemon did not appear on the bus: " +
                                     KeyringOutput());
    } catch (...) {
        // A destructor does not run for an object whose constructor threw, so the daemon and
        // folder are cleaned up here. The exception text was read from the log before this deletes
        // it.
        StopKeyring();
        throw;
    }
}

SecretServiceProcess::~SecretServiceProcess() {
    // Each call does nothing when its mode was not used.
    StopKeyring();
    StopSilentService();
}

void SecretServiceProcess::StartSilentService() {
    silent_ = std::make_unique<Silent>();
    silent_->connection = TestBus::Instance().Connect();
    // Runs on the bus library's own thread for every message in or out.
    silent_->filter = g_dbus_connection_add_filter(
        silent_->connection,
        [](GDBusConnection*, GDBusMessage* message, gboolean incoming,
           gpointer data) -> GDBusMessage* {
            // Replies and signals must pass, or the RequestName call below would not get its
            // answer.
            if (!incoming ||
                g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_METHOD_CALL)
                return message;
            auto* silent = static_cast<Silent*>(data);
            {
                // Setting the flag under the mutex keeps WaitForFirstCall from missing the wake-up
                // between its check and its sleep.
                std::lock_guard<std::mutex> lock(silent->mutex);
                silent->called = true;
            }
            silent->arrived.notify_all();
            // The filter owns the message it is given; returning null drops it, so the reference
            // is released here. The caller gets no reply, not even an error.
            g_object_unref(message);
            return nullptr;
        },
        silent_.get(), nullptr);
    GError* error = nullptr;
    // The name is requested only after the filter is in place, so no call can slip past it.
    GVariant* reply = g_dbus_connection_call_sync(
        silent_->connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
        "org.freedesktop.DBus", "RequestName", g_variant_new("(su)", kSecretServiceName, 4u),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    if (!reply) {
        const std::string text = error->message;
        g_error_free(error);
        StopSilentService();
        throw std::runtime_error("cannot own the service's name: " + text);
    }
    g_variant_unref(reply);
}

void SecretServiceProcess::StopSilentService() {
    if (!silent_) return;
    // Closing the connection gives up the name. The filter is removed before silent_ is freed,
    // because it works on that object.
    g_dbus_connection_close_sync(silent_->connection, nullptr, nullptr);
    g_dbus_connection_remove_filter(silent_->connection, silent_->filter);
    g_object_unref(silent_->connection);
    silent_.reset();
    pid_t none = -1;
    TestBus::Instance().WaitForName(kSecretServiceName, false, none);
}

std::string SecretServiceProcess::BusFolder() { return TestBus::Instance().Folder(); }

void SecretServiceProcess::WaitForFirstCall() {
    // Needs SilentService mode, as silent_ is null otherwise. The flag is not reset, so a call
    // that came before the wait also counts.
    std::unique_lock<std::mutex> lock(silent_->mutex);
    silent_->arrived.wait(lock, [this] { return silent_->called; });
}

void SecretServiceProcess::StopKeyring() {
    // keyring_ is -1 if the daemon was not started or was already reaped; the folder is still
    // removed then.
    if (keyring_ > 0) {
        Stop(keyring_);
        // The next test's daemon must find the name free.
        pid_t none = -1;
        TestBus::Instance().WaitForName(kSecretServiceName, false, none);
    }
    if (!dir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

std::string SecretServiceProcess::KeyringOutput() const { return ReadFile(dir_ + "/keyring.log"); }

void SecretServiceProcess::StartKeyring() {
    const std::string home = dir_ + "/home";
    const std::string runtime = dir_ + "/run";
    std::filesystem::create_directories(home + "/.local/share");
    std::filesystem::create_directories(runtime);
    // The XDG rules want the runtime folder open to its owner alone.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    int password[2];
    if (pipe2(password, O_CLOEXEC) != 0) throw std::runtime_error("cannot create a pipe");
    // The daemon stays in the foreground, so keyring_ is its own pid. It reads the unlock password
    // from stdin, and the folders below keep its files inside dir_.
    keyring_ = Spawn({"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"},
                     password[0], -1, dir_ + "/keyring.log",
                     {{"DBUS_SESSION_BUS_ADDRESS", TestBus::Instance().Address()},
                      {"HOME", home},
                      {"XDG_DATA_HOME", home + "/.local/share"},
                      {"XDG_CONFIG_HOME", home + "/.config"},
                      {"XDG_CACHE_HOME", home + "/.cache"},
                      {"XDG_RUNTIME_DIR", runtime}});
    close(password[0]);
    // A throwaway password: it only unlocks this test's keyring.
    const std::string secret = "throwaway";
    // The 9 bytes fit in the pipe's buffer, so this does not wait for the daemon to read.
    ssize_t written = write(password[1], secret.data(), secret.size());
    (void)written;  // a daemon that read nothing does not come up, which the wait reports
    // End of file marks the end of the password. O_CLOEXEC matters here: a copy of this end left
    // open in the daemon would keep it waiting.
    close(password[1]);
}
