#include "net/server_address.h"

#include <cctype>

namespace {
/// A port text made of digits only, from 1 to 65535.
bool ParsePort(const std::string& text, uint16_t& port) {
    if (text.empty() || text.size() > 5) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    unsigned long value = std::stoul(text);
    if (value < 1 || value > 65535) return false;
    port = static_cast<uint16_t>(value);
    return true;
}
}  // namespace

ServerAddress DefaultServerAddress() {
    ServerAddress address;
    address.host = QUORVEL_GAME_HOST;
    address.port = static_cast<uint16_t>(QUORVEL_GAME_PORT);
    return address;
}

bool ParseServerAddress(const std::string& text, ServerAddress& address) {
    size_t colon = text.rfind(':');
    std::string host = colon == std::string::npos ? text : text.substr(0, colon);
    if (host.empty()) return false;
    uint16_t port = DefaultServerAddress().port;
    if (colon != std::string::npos) ParsePort(text.substr(colon + 1), port);
    address.host = host;
    address.port = port;
    return true;
}

std::string HostHeaderValue(const ServerAddress& address) {
    if (address.port == 80) return address.host;
    return address.host + ":" + std::to_string(address.port);
}
