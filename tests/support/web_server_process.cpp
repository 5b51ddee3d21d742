/*
 * Writes a configuration for one of three web servers, starts the program as a child process and
 * waits until it accepts connections on its port. The constructor runs these steps in order, since
 * the configuration needs the folder and the port, and the start needs the configuration. The
 * three config functions differ in syntax but describe the same thing: a loopback listener that
 * forwards every path to the backend and keeps its files in the run's folder. The field `pid_`
 * links the start, the wait and the stop; -1 means there is no child to signal or reap.
 */
#include "support/web_server_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/child_server.h"
#include "support/event_limit.h"
#include "support/free_port.h"

namespace {
const int kStartLimitMs = kEventLimitMs;

// The first path in the list that the calling user may execute, or "" when there is none.
std::string FirstExisting(const std::vector<std::string>& paths) {
    for (const std::string& path : paths)
        if (access(path.c_str(), X_OK) == 0) return path;
    return "";
}

// An empty `cert` means plain HTTP. The pid file, error log, mutex files and runtime folder all
// lie in `dir`, so a run neither needs the system's folders nor collides with another run.
std::string ApacheConfig(const std::string& dir, uint16_t port, uint16_t backend,
                         const std::string& cert, const std::string& key, bool http2) {
    const std::string modules = "/usr/lib/apache2/modules/";
    std::string config = "ServerRoot \"" + dir + "\"\nServerName localhost\n";
    for (const char* module : {"mpm_event", "authz_core", "proxy", "proxy_http"})
        config +=
            std::string("LoadModule ") + module + "_module " + modules + "mod_" + module + ".so\n";
    // The module has to be loaded before the SSL directives further down, because Apache refuses
    // to start on a directive it does not know.
    if (!cert.empty()) config += "LoadModule ssl_module " + modules + "mod_ssl.so\n";
    if (http2) config += "LoadModule http2_module " + modules + "mod_http2.so\n";
    // "h2" is HTTP/2 over TLS, agreed on during the handshake; without a certificate connections
    // stay on HTTP/1.1 even when `http2` is set.
    config += http2 ? "Protocols h2 http/1.1\n" : "Protocols http/1.1\n";
    // As root the children would switch to this user; as anybody else it is ignored.
    config += "User nobody\nGroup nogroup\n";
    config += "PidFile \"" + dir + "/apache.pid\"\nErrorLog \"" + dir + "/error.log\"\n";
    config += "Mutex file:" + dir + " default\nDefaultRuntimeDir \"" + dir + "\"\n";
    config += "Listen 127.0.0.1:" + std::to_string(port) + "\n";
    // One child with 8 threads gives 1 x 8 = 8 workers, which matches MaxRequestWorkers: at most 8
    // requests are served at once.
    config += "StartServers 1\nServerLimit 1\nThreadsPerChild 8\nMaxRequestWorkers 8\n";
    if (!cert.empty())
        config += "SSLEngine on\nSSLCertificateFile \"" + cert + "\"\nSSLCertificateKeyFile \"" +
                  key + "\"\n";
    config += "ProxyPass / http://127.0.0.1:" + std::to_string(backend) + "/\n";
    // Rewrites redirects that name the backend's address so that they point at the proxy;
    // otherwise a client following one would go past it.
    config += "ProxyPassReverse / http://127.0.0.1:" + std::to_string(backend) + "/\n";
    config += "ProxyPreserveHost On\n";
    return config;
}

std::string NginxConfig(const std::string& dir, uint16_t port, uint16_t backend,
                        const std::string& cert, const std::string& key, bool http2) {
    // One process in the foreground: nothing switches user, SIGTERM ends it.
    std::string config = "daemon off;\nmaster_process off;\nworker_processes 1;\n";
    config += "pid " + dir + "/nginx.pid;\nerror_log " + dir + "/error.log;\n";
    config += "events { worker_connections 64; }\nhttp {\n  access_log off;\n";
    // nginx creates these folders at start, and its built-in paths may not be writable for an
    // ordinary user, so each one is moved into `dir`.
    for (const char* temp : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
        config += std::string("  ") + temp + "_temp_path " + dir + "/" + temp + ";\n";
    config += "  server {\n    listen 127.0.0.1:" + std::to_string(port) +
              (cert.empty() ? "" : " ssl") + (http2 ? " http2" : "") + ";\n";
    if (!cert.empty())
        config += "    ssl_certificate " + cert + ";\n    ssl_certificate_key " + key + ";\n";
    // nginx would by default send the backend's address as Host; $http_host passes on the client's
    // header unchanged, including its port.
    config += "    location / {\n      proxy_pass http://127.0.0.1:" + std::to_string(backend) +
              ";\n      proxy_set_header Host $http_host;\n    }\n  }\n}\n";
    return config;
}

std::string LighttpdConfig(const std::string& dir, uint16_t port, uint16_t backend,
                           const std::string& cert, const std::string& key, bool http2) {
    std::string config = "server.document-root = \"" + dir + "\"\n";
    config += "server.bind = \"127.0.0.1\"\nserver.port = " + std::to_string(port) + "\n";
    config += "server.errorlog = \"" + dir + "/error.log\"\n";
    // mod_openssl provides the ssl.* settings below, so it is listed only when there is a
    // certificate.
    config += "server.modules = (\"mod_proxy\"" +
              std::string(cert.empty() ? "" : ", \"mod_openssl\"") + ")\n";
    if (!cert.empty())
        config += "ssl.engine = \"enable\"\nssl.pemfile = \"" + cert + "\"\nssl.privkey = \"" +
                  key + "\"\n";
    // Written in both cases, so the choice never depends on the default of the installed lighttpd.
    config += std::string("server.feature-flags = ( \"server.h2proto\" => \"") +
              (http2 ? "enable" : "disable") + "\" )\n";
    // The empty key matches every URL, so all requests go to the backend.
    config += "proxy.server = ( \"\" => ( ( \"host\" => \"127.0.0.1\", \"port\" => " +
              std::to_string(backend) + " ) ) )\n";
    return config;
}
}  // namespace

std::string WebServerName(WebServerKind kind) {
    switch (kind) {
        case WebServerKind::Apache:
            return "Apache";
        case WebServerKind::Nginx:
            return "nginx";
        case WebServerKind::Lighttpd:
            return "lighttpd";
    }
    // Reached only for a value outside the enumeration.
    return "";
}

std::string WebServerBinary(WebServerKind kind) {
    switch (kind) {
        case WebServerKind::Apache:
            return FirstExisting({"/usr/sbin/apache2"});
        case WebServerKind::Nginx:
            return FirstExisting({"/usr/sbin/nginx"});
        case WebServerKind::Lighttpd:
            return FirstExisting({"/usr/sbin/lighttpd"});
    }
    return "";
}

WebServerProcess::WebServerProcess(WebServerKind kind, uint16_t backendPort,
                                   const std::string& certFile, const std::string& keyFile,
                                   bool http2)
    : kind_(kind) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quorvel-webserver-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no folder for the server");
    dir_ = pattern;
    // Apache's children may run as nobody: they must be able to enter the folder.
    std::filesystem::permissions(dir_, std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    // The destructor does not run when a constructor throws, so the catch block does the same
    // cleanup before passing the error on. Stop returns at once if no process had been started
    // yet.
    try {
        port_ = FreeLoopbackPort();
        Start(WriteConfig(backendPort, certFile, keyFile, http2));
        WaitUntilListening();
    } catch (...) {
        Stop();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        throw;
    }
}

WebServerProcess::~WebServerProcess() {
    // The server must have ended before its folder goes, as it may still be writing its logs
    // there.
    Stop();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

std::string WebServerProcess::ErrorLog() const { return ReadWholeFile(dir_ + "/error.log"); }

std::string WebServerProcess::WriteConfig(uint16_t backendPort, const std::string& certFile,
                                          const std::string& keyFile, bool http2) {
    const std::string path = dir_ + "/server.conf";
    std::string config;
    switch (kind_) {
        case WebServerKind::Apache:
            config = ApacheConfig(dir_, port_, backendPort, certFile, keyFile, http2);
            break;
        case WebServerKind::Nginx:
            config = NginxConfig(dir_, port_, backendPort, certFile, keyFile, http2);
            break;
        case WebServerKind::Lighttpd:
            config = LighttpdConfig(dir_, port_, backendPort, certFile, keyFile, http2);
            break;
    }
    // The temporary stream is closed at the end of this statement, so the whole file is written
    // before the server is told to read it.
    std::ofstream(path) << config;
    return path;
}

// Each server is kept in the foreground, Apache and lighttpd by an argument and nginx by "daemon
// off" in its configuration. A server that detached itself would leave `pid_` naming a process
// that has already exited.
void WebServerProcess::Start(const std::string& configFile) {
    const std::string binary = WebServerBinary(kind_);
    if (binary.empty()) throw std::runtime_error(WebServerName(kind_) + " is not installed");
    std::vector<std::string> arguments = {binary};
    switch (kind_) {
        case WebServerKind::Apache:
            arguments.insert(arguments.end(), {"-d", dir_, "-f", configFile, "-DFOREGROUND"});
            break;
        case WebServerKind::Nginx:
            // The -e argument names the log for errors that occur before nginx has read the
            // error_log line of its configuration.
            arguments.insert(arguments.end(),
                             {"-p", dir_, "-e", dir_ + "/error.log", "-c", configFile});
            break;
        case WebServerKind::Lighttpd:
            arguments.insert(arguments.end(), {"-D", "-f", configFile});
            break;
    }
    const std::string output = dir_ + "/output.log";
    // Stop sends signals to -pid_, which relies on the child leading a process group of its own.
    pid_ = StartInOwnGroup(arguments, output);
}

void WebServerProcess::WaitUntilListening() {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartLimitMs);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // WNOHANG makes waitpid return 0 while the server runs and its pid once it has exited.
        // That call also reaps the child, so `pid_` is cleared at once: the number may be reused,
        // and Stop must not signal a stranger.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error(WebServerName(kind_) + " exited at start: " +
                                     ReadWholeFile(dir_ + "/output.log") + ErrorLog());
        }
        if (AcceptsOnLoopback(port_)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // `pid_` is still set here, so the constructor's catch block stops the slow server.
    throw std::runtime_error(WebServerName(kind_) + " did not listen in time: " + ErrorLog());
}

void WebServerProcess::Stop() {
    // This guard matters: with `pid_` at -1, kill(-pid_) would address process 1 and kill(pid_)
    // every process the user may signal.
    if (pid_ <= 0) return;
    // The negative number addresses the whole process group, the server and its children; the next
    // call addresses the server alone, which also works if no such group exists.
    kill(-pid_, SIGTERM);
    kill(pid_, SIGTERM);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kEventLimitMs);
    int status = 0;
    // Polls until the server has been reaped. After kEventLimitMs it is killed, and the blocking
    // waitpid can follow because SIGKILL cannot be caught or ignored.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(-pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Apache's children end shortly after their parent; the group is gone then.
    kill(-pid_, SIGKILL);
    pid_ = -1;
}
