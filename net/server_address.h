#pragma once
// The game server's address.

#include <cstdint>
#include <string>

struct ServerAddress {
    std::string host;
    uint16_t port = 80;
};

/// The address the build was configured with (QUORVEL_GAME_HOST, QUORVEL_GAME_PORT).
ServerAddress DefaultServerAddress();
/// Reads "host" or "host:port". An empty host fails; a port that is not a
/// number from 1 to 65535 is ignored and the default port kept.
bool ParseServerAddress(const std::string& text, ServerAddress& address);
/// The value after "Host: ": the host, with ":" and the port when it is not 80.
std::string HostHeaderValue(const ServerAddress& address);
