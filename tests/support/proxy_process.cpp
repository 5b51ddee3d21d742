/*
 * Writes a configuration for tinyproxy or Dante, starts the program in the foreground and waits
 * until its port takes connections. The constructor fixes the order: folder, port, configuration,
 * start, since each step uses what the one before it produced. Output printed to the terminal and
 * the proxy's own log go to separate files, and both are quoted when the start fails. Stop ends
 * the proxy and whatever it forked, and the destructor then removes the folder.
 */
#include "support/proxy_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/child_server.h"
#include "support/free_port.h"

namespace {
const int kStartLimitMs = 10000;
}  // namespace

std::string ProxyBinary(ProxyKind kind) {
    const char* path = kind == ProxyKind::Socks5 ? "/usr/sbin/danted" : "/usr/bin/tinyproxy";
    return access(path, X_OK) == 0 ? path : "";
}

ProxyProcess::ProxyProcess(ProxyKind kind) : kind_(kind) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quorvel-proxy-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no folder for the proxy");
    dir_ = pattern;
    // The proxies may drop to nobody: the folder and its log must stay reachable.
    std::filesystem::permissions(dir_, std::filesystem::perms::all,
                                 std::filesystem::perm_options::add);
    port_ = FreeLoopbackPort();
    const std::string binary = ProxyBinary(kind);
    if (binary.empty()) throw std::runtime_error("the proxy is not installed");
    const std::string config = WriteConfig();
    // Neither command line asks for a daemon, and tinyproxy's -d keeps it in the foreground. A
    // proxy that detached itself would leave pid_ naming a process that has already ended.
    std::vector<std::string> arguments =
        kind == ProxyKind::Socks5
            ? std::vector<std::string>{binary, "-f", config, "-p", dir_ + "/proxy.pid"}
            : std::vector<std::string>{binary, "-d", "-c", config};
    const std::string output = dir_ + "/output.log";
    pid_ = StartInOwnGroup(arguments, output);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartLimitMs);
    // A listening port is the sign of readiness. A child that has exited ends the wait early, so a
    // rejected configuration is reported at once and not after ten seconds.
    while (!AcceptsOnLoopback(port_)) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_ ||
            std::chrono::steady_clock::now() > deadline) {
            const std::string why = ReadWholeFile(output) + Log();
            Stop();
            throw std::runtime_error("the proxy did not come up: " + why);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

ProxyProcess::~ProxyProcess() {
    Stop();
    // With an error_code, files that cannot be deleted, such as ones owned by another user, do not
    // make the destructor throw.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

std::string ProxyProcess::Log() const { return ReadWholeFile(dir_ + "/proxy.log"); }

std::string ProxyProcess::WriteConfig() {
    const std::string path = dir_ + "/proxy.conf";
    const std::string port = std::to_string(port_);
    // The stream is flushed and closed on return, so the file is complete before the constructor
    // starts the proxy.
    std::ofstream config(path);
    if (kind_ == ProxyKind::Socks5) {
        // Dante checks twice: the client rule admits the connection, the socks rule the request
        // made over it. Both accept loopback clients alone.
        config << "logoutput: " << dir_ << "/proxy.log\n"
               << "internal: 127.0.0.1 port = " << port << "\nexternal: 127.0.0.1\n"
               << "socksmethod: none\nclientmethod: none\n"
               << "user.privileged: root\nuser.unprivileged: nobody\n"
               << "client pass { from: 127.0.0.0/8 to: 0.0.0.0/0 log: connect }\n"
               << "socks pass { from: 127.0.0.0/8 to: 0.0.0.0/0 log: connect }\n";
    } else {
        // Without ConnectPort lines CONNECT reaches every port.
        config << "Port " << port << "\nListen 127.0.0.1\nTimeout 30\nMaxClients 16\n"
               << "LogLevel Info\nLogFile \"" << dir_ << "/proxy.log\"\n"
               << "PidFile \"" << dir_ << "/proxy.pid\"\n";
        // Without a BasicAuth line tinyproxy asks for no password, which is what sets the two HTTP
        // kinds apart.
        if (kind_ == ProxyKind::HttpWithPassword)
            config << "BasicAuth " << kUser << " " << kPassword << "\n";
    }
    return path;
}

// Gives the proxy five seconds to end on SIGTERM, then kills it. The final signal goes to the
// negative pid, meaning the process group, so it relies on the proxy leading a group of its own;
// in the test's group it would hit the test too. Resetting pid_ makes a second call do nothing.
void ProxyProcess::Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Children the proxy started for its clients end with their group.
    kill(-pid_, SIGKILL);
    pid_ = -1;
}
