#pragma once
// Runs one of Debian's proxies for a test on a free loopback port: tinyproxy
// (an HTTP proxy, CONNECT included, optionally asking for a user name and
// password) or Dante (a SOCKS5 proxy). Each run has its own configuration and
// log in a temporary folder; the destructor stops it by its pid.

#include <sys/types.h>

#include <cstdint>
#include <string>

enum class ProxyKind { Http, HttpWithPassword, Socks5 };

/// Path of the proxy's program, "" when it is not installed.
std::string ProxyBinary(ProxyKind kind);

class ProxyProcess {
public:
    /// The user name and password HttpWithPassword asks for.
    static constexpr const char* kUser = "ada";
    static constexpr const char* kPassword = "pr0xy-secret";

    explicit ProxyProcess(ProxyKind kind);
    ~ProxyProcess();
    ProxyProcess(const ProxyProcess&) = delete;
    ProxyProcess& operator=(const ProxyProcess&) = delete;

    uint16_t port() const { return port_; }
    /// What the proxy logged so far.
    std::string Log() const;

private:
    std::string WriteConfig();
    void Stop();

    ProxyKind kind_;
    std::string dir_;
    uint16_t port_ = 0;
    pid_t pid_ = -1;
};
