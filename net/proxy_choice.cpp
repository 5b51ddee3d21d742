/*
 * Decides which proxy a request goes through and brings proxy texts into one form.
 * ParseProxySetting checks a configured value and rebuilds it as a URL; ChooseProxy takes that URL
 * as it stands, or else asks the environment lookup and holds the server's host against the
 * no_proxy list. A proxy found either way gets its label from ProxyLabel, which cuts off the
 * credentials. Nothing is remembered between calls.
 */
#include "net/proxy_choice.h"

#include <cctype>
#include <cstdlib>

#include "base/translate.h"

namespace {

std::string Lowercase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool KnownProxyScheme(const std::string& scheme) {
    return scheme == "http" || scheme == "https" || scheme == "socks5" || scheme == "socks5h";
}

/// User names and passwords go into the URL as they are; a byte that would end
/// or split it is refused.
bool UsableUserInfo(const std::string& text) {
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there,
    // compare as below 0x20 and be refused.
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F || c == '/' || c == '?' || c == '#') return false;
    }
    return true;
}

/// The port a proxy URL without one is reached on.
uint16_t DefaultProxyPort(const std::string& scheme) { return scheme == "https" ? 443 : 1080; }

/// The first variable of the two that is set and not empty.
std::string FirstSet(const EnvironmentLookup& environment, const char* lower, const char* upper,
                     std::string& name) {
    for (const char* candidate : {lower, upper}) {
        std::string value = environment(candidate);
        if (!value.empty()) {
            name = candidate;
            return value;
        }
    }
    // `name` is left alone when neither is set, so ChooseProxy can try a second pair with the same
    // variable.
    return "";
}

// Brings hosts and list entries to one spelling: ".Example.com." becomes "example.com" and "[::1]"
// becomes "::1", the bracketless form ServerAddress keeps.
std::string WithoutDots(std::string text) {
    while (!text.empty() && text.front() == '.') text.erase(0, 1);
    while (!text.empty() && text.back() == '.') text.pop_back();
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']')
        text = text.substr(1, text.size() - 2);
    return Lowercase(text);
}
}  // namespace

bool ParseProxySetting(const std::string& text, ProxySetting& setting, std::string& problem) {
    if (Lowercase(text) == "none") {
        setting = ProxySetting{ProxySetting::Kind::Direct, ""};
        return true;
    }
    const size_t separator = text.find("://");
    if (separator == std::string::npos) {
        problem =
            Tr("it names no scheme; write http://, https://, socks5:// or socks5h:// in front");
        return false;
    }
    const std::string scheme = Lowercase(text.substr(0, separator));
    if (!KnownProxyScheme(scheme)) {
        // TRANSLATORS: %s is the scheme as written, such as "ftp".
        problem = Fill(Tr("the scheme \"%s\" is not known; use http://, https://, socks5:// or "
                          "socks5h://"),
                       {text.substr(0, separator)});
        return false;
    }
    std::string rest = text.substr(separator + 3);
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    std::string userInfo;
    // The last '@' ends the user info, as in ProxyLabel. It is cut off before the host is parsed,
    // because the messages of ParseHostAndPort quote the text they refuse and would otherwise
    // repeat a password.
    const size_t at = rest.rfind('@');
    if (at != std::string::npos) {
        userInfo = rest.substr(0, at);
        rest.erase(0, at + 1);
        if (!UsableUserInfo(userInfo)) {
            problem =
                Tr("the user name or password holds a blank, a control character, '/', '?' "
                   "or '#'; write such characters as %XX");
            return false;
        }
    }
    std::string host;
    uint16_t port = 0;
    if (!ParseHostAndPort(rest, 0, host, port, problem)) return false;
    std::string url = scheme + "://" + (at != std::string::npos ? userInfo + "@" : "") +
                      HostForUrl(host) + (port != 0 ? ":" + std::to_string(port) : "");
    setting = ProxySetting{ProxySetting::Kind::Given, url};
    return true;
}

std::string ProcessEnvironment(const char* name) {
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    const char* value = std::getenv(name);
    return value ? value : "";
}

ProxyChoice ChooseProxy(const ProxySetting& setting, const ServerAddress& server,
                        const EnvironmentLookup& environment) {
    if (setting.kind == ProxySetting::Kind::Direct) return {};
    if (setting.kind == ProxySetting::Kind::Given)
        return {setting.url, Tr("the Proxy: entry of config.ini"), ProxyLabel(setting.url)};
    std::string name;
    std::string url = server.tls ? FirstSet(environment, "https_proxy", "HTTPS_PROXY", name)
                                 : FirstSet(environment, "http_proxy", "HTTP_PROXY", name);
    if (url.empty()) url = FirstSet(environment, "all_proxy", "ALL_PROXY", name);
    if (url.empty()) return {};
    std::string unused;
    // Only a proxy from the environment gets this far, so no_proxy never overrides the Proxy:
    // entry.
    if (NoProxyListHolds(FirstSet(environment, "no_proxy", "NO_PROXY", unused), server.host))
        return {};
    // TRANSLATORS: %s is the variable's name, such as HTTPS_PROXY.
    return {url, Fill(Tr("the %s environment variable"), {name}), ProxyLabel(url)};
}

bool NoProxyListHolds(const std::string& list, const std::string& host) {
    const std::string wanted = WithoutDots(host);
    size_t p = 0;
    while (p < list.size()) {
        size_t end = list.find_first_of(", \t", p);
        if (end == std::string::npos) end = list.size();
        const std::string raw = list.substr(p, end - p);
        p = end + 1;
        if (raw == "*") return true;
        const std::string entry = WithoutDots(raw);
        // A list such as "a, b" has an empty piece between the comma and the blank.
        if (entry.empty()) continue;
        if (wanted == entry) return true;
        if (wanted.size() > entry.size() &&
            wanted.compare(wanted.size() - entry.size(), entry.size(), entry) == 0 &&
            wanted[wanted.size() - entry.size() - 1] == '.')
            return true;
    }
    return false;
}

std::string ProxyLabel(const std::string& url) {
    std::string rest = url;
    std::string scheme = "http";
    const size_t separator = rest.find("://");
    if (separator != std::string::npos) {
        scheme = Lowercase(rest.substr(0, separator));
        rest.erase(0, separator + 3);
    }
    // Everything up to the last '@' may be a user name or password, whatever
    // it holds ('/', '?', '#' and '@' too): none of it is shown.
    const size_t at = rest.rfind('@');
    if (at != std::string::npos) rest.erase(0, at + 1);
    // Cutting here before the '@' was handled would leave part of a password that holds '/' as the
    // supposed host.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    std::string host;
    uint16_t port = 0;
    std::string problem;
    if (!ParseHostAndPort(rest, DefaultProxyPort(scheme), host, port, problem)) return "";
    return HostForUrl(host) + ":" + std::to_string(port);
}
