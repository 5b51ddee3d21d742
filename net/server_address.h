#pragma once
// The game server's address.

#include <cstdint>
#include <string>

struct ServerAddress {
    std::string host;  ///< a name, an IPv4 address or an IPv6 address (without brackets)
    uint16_t port = 80;
    bool tls = false;  // https: the connection is encrypted and the server's identity checked
};

/// The address the build was configured with (QUORVEL_GAME_SERVER).
ServerAddress DefaultServerAddress();
/// Reads "https://host[:port]" (port 443 by default), "http://host[:port]" or
/// a bare "host[:port]" (plain HTTP, port 80 by default); one "/" may follow.
/// The host is a name, an IPv4 address or an IPv6 address in brackets.
/// Anything else fails and leaves the address unchanged; `problem` then says
/// what is wrong with the text.
bool ParseServerAddress(const std::string& text, ServerAddress& address, std::string& problem);
bool ParseServerAddress(const std::string& text, ServerAddress& address);
/// Reads "host[:port]", "[IPv6]" or "[IPv6]:port"; `port` keeps `defaultPort`
/// when none is given.
bool ParseHostAndPort(const std::string& text, uint16_t defaultPort, std::string& host,
                      uint16_t& port, std::string& problem);
/// The host as it stands in a URL or a Host header: IPv6 addresses in brackets.
std::string HostForUrl(const std::string& host);
/// The address as the player writes it: "https://host" or "http://host",
/// with ":port" when it is not the scheme's default. Reads back the same.
std::string ServerAddressText(const ServerAddress& address);
/// The value after "Host: ": the host, with ":" and the port when it is not
/// the scheme's default (443 for https, 80 for http).
std::string HostHeaderValue(const ServerAddress& address);
/// "host:port" (IPv6 in brackets), as messages name the server.
std::string AddressLabel(const ServerAddress& address);
/// "http://host:port" or "https://host:port", without a path.
std::string ServerOrigin(const ServerAddress& address);
