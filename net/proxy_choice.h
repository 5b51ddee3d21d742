#pragma once
// Which proxy, if any, carries the requests to the game server: the Proxy:
// entry of config.ini wins; without it the usual environment variables decide.

#include <functional>
#include <string>

#include "net/server_address.h"

/// What config.ini says about the proxy.
struct ProxySetting {
    enum class Kind {
        Environment,  ///< no Proxy: entry: the environment variables decide
        Direct,       ///< Proxy:none; no proxy, whatever the environment says
        Given,        ///< Proxy: names one
    };
    Kind kind = Kind::Environment;
    std::string url;  ///< for Given: scheme://[user:password@]host[:port]
};

/// Reads the value of a Proxy: entry: "none", or http://, https://, socks5://
/// or socks5h:// with an optional user:password@, a host (a name, an IPv4
/// address or an [IPv6] address) and an optional port. Anything else fails and
/// `problem` says why.
bool ParseProxySetting(const std::string& text, ProxySetting& setting, std::string& problem);

/// The proxy a request to `server` goes through.
struct ProxyChoice {
    std::string url;     ///< "" for a direct connection
    std::string source;  ///< where it came from, for messages: "the Proxy: entry of config.ini"
    std::string label;   ///< host:port of the proxy, without credentials; "" when unreadable
};

/// Looks up environment variables; the process environment by default.
using EnvironmentLookup = std::function<std::string(const char* name)>;
std::string ProcessEnvironment(const char* name);

/// The proxy for `server`: the Given one, none for Direct, else the first set
/// of http_proxy/HTTP_PROXY (http) or https_proxy/HTTPS_PROXY (https), then
/// all_proxy/ALL_PROXY, unless no_proxy/NO_PROXY names the host.
ProxyChoice ChooseProxy(const ProxySetting& setting, const ServerAddress& server,
                        const EnvironmentLookup& environment = ProcessEnvironment);
/// True when a no_proxy list ("*", or names and addresses separated by commas
/// or blanks, each matching the host itself or, for names, its subdomains) holds the host.
bool NoProxyListHolds(const std::string& list, const std::string& host);
/// "host:port" of a proxy URL as its address parses, the scheme's port when it
/// names none; "" when no host and port can be read. Nothing before the last
/// '@' (a user name or password) ever appears in it.
std::string ProxyLabel(const std::string& url);
