#pragma once
// Runs one of Debian's web servers (Apache, nginx, lighttpd) for a test, as a
// reverse proxy on 127.0.0.1 in front of a local backend, optionally speaking
// HTTPS. Each run has its own configuration, logs and pid file in a temporary
// folder; the destructor stops the server and removes the folder.
//
//     WebServerProcess proxy(WebServerKind::Apache, world.port());
//     context.server.address = {"127.0.0.1", proxy.port()};

#include <sys/types.h>

#include <cstdint>
#include <string>

enum class WebServerKind { Apache, Nginx, Lighttpd };

/// "Apache", "nginx" or "lighttpd".
std::string WebServerName(WebServerKind kind);
/// Path of the server's program, "" when it is not installed.
std::string WebServerBinary(WebServerKind kind);

class WebServerProcess {
public:
    /// Starts the server on a free loopback port, proxying to 127.0.0.1:backendPort.
    /// With a certificate and key it serves HTTPS, offering HTTP/2 when `http2`
    /// is set and HTTP/1.1 alone otherwise. Throws std::runtime_error (with the
    /// server's error log) when it does not come up.
    WebServerProcess(WebServerKind kind, uint16_t backendPort, const std::string& certFile = "",
                     const std::string& keyFile = "", bool http2 = false);
    ~WebServerProcess();
    WebServerProcess(const WebServerProcess&) = delete;
    WebServerProcess& operator=(const WebServerProcess&) = delete;

    uint16_t port() const { return port_; }
    /// What the server wrote to its error log so far.
    std::string ErrorLog() const;

private:
    std::string WriteConfig(uint16_t backendPort, const std::string& certFile,
                            const std::string& keyFile, bool http2);
    void Start(const std::string& configFile);
    void WaitUntilListening();
    void Stop();

    WebServerKind kind_;
    std::string dir_;
    uint16_t port_ = 0;
    pid_t pid_ = -1;
};
