// The value of the "Server:" entry of config.ini, as the user or anyone who can
// change the file writes it. An accepted value names a host that is safe to put
// into a connection and into the "Host:" header line, and a port that exists.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "net/server_address.h"

namespace {
/// An IPv6 literal, bracketed or not: hexadecimal digits, ':' and '.' only.
bool IsIpv6Literal(const std::string& host) {
    std::string inside = host;
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        inside = host.substr(1, host.size() - 2);
    if (inside.find(':') == std::string::npos) return false;
    for (char c : inside) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex && c != ':' && c != '.') return false;
    }
    return true;
}

/// No path, no blanks and no control bytes (a CR LF here would add header lines).
bool IsPlainHostText(const std::string& host) {
    for (char c : host) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F || c == '/' || c == '\\') return false;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ServerAddress address;
    if (!ParseServerAddress(text, address)) return 0;
    const std::string& host = address.host;
    if (host.empty() || !IsPlainHostText(host)) std::abort();
    if (host.find_first_of(":[]") != std::string::npos && !IsIpv6Literal(host)) std::abort();
    const long port = static_cast<long>(address.port);
    if (port < 1 || port > 65535) std::abort();
    return 0;
}
