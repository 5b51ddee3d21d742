#pragma once
// The game server's address.

#include <cstdint>
#include <string>

struct ServerAddress {
    std::string host;
    uint16_t port = 80;
    bool tls = false;  // https: the connection is encrypted and the server's identity checked
};

/// The address the build was configured with (QUORVEL_GAME_SERVER).
ServerAddress DefaultServerAddress();
/// Reads "https://host[:port]" (port 443 by default), "http://host[:port]" or
/// a bare "host[:port]" (plain HTTP, port 80 by default); one "/" may follow.
/// Anything else fails and leaves the address unchanged; `problem` then says
/// what is wrong with the text.
bool ParseServerAddress(const std::string& text, ServerAddress& address, std::string& problem);
bool ParseServerAddress(const std::string& text, ServerAddress& address);
/// The address as the player writes it: "https://host" or "http://host",
/// with ":port" when it is not the scheme's default. Reads back the same.
std::string ServerAddressText(const ServerAddress& address);
/// The value after "Host: ": the host, with ":" and the port when it is not
/// the scheme's default (443 for https, 80 for http).
std::string HostHeaderValue(const ServerAddress& address);
