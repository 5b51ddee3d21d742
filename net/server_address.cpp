#include "net/server_address.h"

#include <arpa/inet.h>

#include <cctype>

#include "base/translate.h"

namespace {
const uint16_t kHttpPort = 80;
const uint16_t kHttpsPort = 443;

uint16_t DefaultPort(bool tls) { return tls ? kHttpsPort : kHttpPort; }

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

/// Host names and IPv4 addresses: letters, digits, '-', '.' and '_'. Anything
/// else (blanks, line ends, '@', '?') would change the request or the lookup.
bool IsHostCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

bool IsIpv6Address(const std::string& text) {
    in6_addr parsed;
    // A NUL would end the text early for the parser and slip in behind it.
    return text.find('\0') == std::string::npos && inet_pton(AF_INET6, text.c_str(), &parsed) == 1;
}

std::string Lowercase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

/// Splits off "scheme://"; a text without "://" is plain HTTP.
bool TakeScheme(std::string& rest, bool& tls, std::string& problem) {
    const size_t separator = rest.find("://");
    tls = false;
    if (separator == std::string::npos) return true;
    const std::string scheme = Lowercase(rest.substr(0, separator));
    if (scheme != "https" && scheme != "http") {
        // TRANSLATORS: %s is the scheme as written, such as "ftp".
        problem = Fill(Tr("the scheme \"%s\" is not known; use https:// or http://"),
                       {rest.substr(0, separator)});
        return false;
    }
    tls = scheme == "https";
    rest.erase(0, separator + 3);
    return true;
}

/// "[address]" and what follows it; false with `problem` set when it is no IPv6 address.
bool TakeBracketedHost(const std::string& text, std::string& host, std::string& after,
                       std::string& problem) {
    const size_t close = text.find(']');
    if (close == std::string::npos) {
        problem = Tr("the \"[\" in front of the host has no \"]\"");
        return false;
    }
    host = text.substr(1, close - 1);
    if (!IsIpv6Address(host)) {
        // TRANSLATORS: %s is the text written in the brackets.
        problem = Fill(Tr("\"%s\" in brackets is not an IPv6 address"), {host});
        return false;
    }
    after = text.substr(close + 1);
    if (!after.empty() && after[0] != ':') {
        // TRANSLATORS: %s is the text written after the brackets.
        problem = Fill(Tr("\"%s\" after the IPv6 address is not a port"), {after});
        return false;
    }
    return true;
}
}  // namespace

ServerAddress DefaultServerAddress() {
    ServerAddress address;
    // The build checks the value; localhost over plain HTTP should it ever fail.
    if (!ParseServerAddress(QUORVEL_GAME_SERVER, address)) address = ServerAddress{"localhost"};
    return address;
}

bool ParseHostAndPort(const std::string& text, uint16_t defaultPort, std::string& host,
                      uint16_t& port, std::string& problem) {
    std::string name;
    std::string after;
    if (!text.empty() && text[0] == '[') {
        if (!TakeBracketedHost(text, name, after, problem)) return false;
    } else {
        const size_t colon = text.find(':');
        name = text.substr(0, colon);
        after = colon == std::string::npos ? "" : text.substr(colon);
        if (name.empty()) {
            problem = Tr("the host name is missing");
            return false;
        }
        for (char c : name) {
            if (!IsHostCharacter(c)) {
                problem =
                    // TRANSLATORS: %s is the host name as written.
                    Fill(Tr("the host name \"%s\" holds a character no host name has"), {name});
                return false;
            }
        }
    }
    uint16_t number = defaultPort;
    if (!after.empty() && !ParsePort(after.substr(1), number)) {
        // TRANSLATORS: %s is the port as written.
        problem = Fill(Tr("the port \"%s\" is not a number from 1 to 65535"), {after.substr(1)});
        return false;
    }
    host = name;
    port = number;
    return true;
}

bool ParseServerAddress(const std::string& text, ServerAddress& address, std::string& problem) {
    std::string rest = text;
    bool tls = false;
    if (!TakeScheme(rest, tls, problem)) return false;
    // "https://host/" is how browsers show an address; the root path is no path.
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    const size_t slash = rest.find('/');
    if (slash != std::string::npos) {
        problem =
            // TRANSLATORS: %s is the path as written, such as "/login.php".
            Fill(Tr("\"%s\" after the host is a path; give the host alone"), {rest.substr(slash)});
        return false;
    }
    std::string host;
    uint16_t port = 0;
    if (!ParseHostAndPort(rest, DefaultPort(tls), host, port, problem)) return false;
    address.host = host;
    address.port = port;
    address.tls = tls;
    return true;
}

bool ParseServerAddress(const std::string& text, ServerAddress& address) {
    std::string problem;
    return ParseServerAddress(text, address, problem);
}

std::string HostForUrl(const std::string& host) {
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

std::string HostHeaderValue(const ServerAddress& address) {
    if (address.port == DefaultPort(address.tls)) return HostForUrl(address.host);
    return HostForUrl(address.host) + ":" + std::to_string(address.port);
}

std::string AddressLabel(const ServerAddress& address) {
    return HostForUrl(address.host) + ":" + std::to_string(address.port);
}

std::string ServerOrigin(const ServerAddress& address) {
    return (address.tls ? "https://" : "http://") + AddressLabel(address);
}

std::string ServerAddressText(const ServerAddress& address) {
    return (address.tls ? "https://" : "http://") + HostHeaderValue(address);
}
