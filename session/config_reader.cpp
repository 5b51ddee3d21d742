#include "session/config_reader.h"

#include <filesystem>
#include <fstream>

#include "files/file_names.h"
#include "net/server_address.h"

namespace {

/// The value after a key: up to the next ';' or the end; p is left on the ';'.
std::string TakeValue(std::string_view text, size_t& p) {
    size_t end = text.find(';', p);
    if (end == std::string_view::npos) end = text.size();
    std::string value(text.substr(p, end - p));
    p = end;
    return value;
}

bool KeyAt(std::string_view text, size_t p, std::string_view key) {
    return text.compare(p, key.size(), key) == 0;
}

/// At most MaxConfigBytes of the file, ended early by a NUL byte.
std::optional<std::string> ReadConfigFile() {
    std::ifstream in(ConfigFileName, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(MaxConfigBytes, '\0');
    in.read(&text[0], static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    return text;
}

}  // namespace

ConfigValues ParseConfigText(std::string_view text) {
    ConfigValues values;
    for (size_t p = 0; p < text.size(); ++p) {
        if (KeyAt(text, p, "Username:")) {
            p += 9;
            values.userName = TakeValue(text, p);
        } else if (KeyAt(text, p, "Password:")) {
            p += 9;
            values.password = TakeValue(text, p);
        } else if (KeyAt(text, p, "Autologin:")) {
            p += 10;
            if (TakeValue(text, p) == "true") values.autoLogin = true;
        } else if (KeyAt(text, p, "Server:")) {
            p += 7;
            values.server = TakeValue(text, p);
        } else if (KeyAt(text, p, "Connections:")) {
            p += 12;
            values.connections = TakeValue(text, p);
        } else if (KeyAt(text, p, "Proxy:")) {
            p += 6;
            values.proxy = TakeValue(text, p);
        } else if (KeyAt(text, p, "Refresh:")) {
            p += 8;
            values.refresh = TakeValue(text, p);
        }
    }
    return values;
}

int ParseConnectionCount(const std::string& text) {
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '0' + MaxConnectionCount)
        return text[0] - '0';
    return DefaultConnectionCount;
}

ServerSettings ServerSettingsFrom(const ConfigValues& values) {
    ServerSettings server;
    ServerAddress address = DefaultServerAddress();
    if (values.server && ParseServerAddress(*values.server, address)) server.address = address;
    if (values.connections) server.connections = ParseConnectionCount(*values.connections);
    ProxySetting proxy;
    std::string problem;
    if (values.proxy && ParseProxySetting(*values.proxy, proxy, problem)) server.proxy = proxy;
    return server;
}

std::string ConfigFilePath() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(ConfigFileName, error);
    return error ? ConfigFileName : path.string();
}

namespace {

std::string ServerProblem(const ConfigValues& values) {
    ServerAddress address;
    std::string problem;
    if (!values.server || ParseServerAddress(*values.server, address, problem)) return "";
    return "The Server: entry of " + ConfigFilePath() + " cannot be used: " + problem +
           ".\n\nWrite it as https://host, http://host or host, each with an optional "
           ":port, and end it with a semicolon, for example Server:https://game.example; "
           "an IPv6 address goes in brackets, as in Server:http://[2001:db8::1]:8080;";
}

std::string ProxyProblem(const ConfigValues& values) {
    ProxySetting proxy;
    std::string problem;
    if (!values.proxy || ParseProxySetting(*values.proxy, proxy, problem)) return "";
    return "The Proxy: entry of " + ConfigFilePath() + " cannot be used: " + problem +
           ".\n\nWrite it as http://, https://, socks5:// or socks5h:// with the proxy's "
           "host and port, for example Proxy:http://proxy.example:3128; (with "
           "user:password@ in front of the host when the proxy asks for them), or "
           "Proxy:none; to connect directly.";
}

}  // namespace

const std::string& Config::Problem() const {
    return serverProblem.empty() ? proxyProblem : serverProblem;
}

Config ReadConfig() {
    Config config;
    const std::optional<std::string> text = ReadConfigFile();
    if (!text) return config;
    const ConfigValues values = ParseConfigText(*text);
    config.userName = values.userName.value_or("");
    config.password = values.password;
    config.autoLogin = values.autoLogin;
    config.server = ServerSettingsFrom(values);
    config.serverEntry = values.server;
    if (values.refresh) config.refreshMinutes = ParseRefreshMinutes(*values.refresh);
    config.serverProblem = ServerProblem(values);
    config.proxyProblem = ProxyProblem(values);
    return config;
}
