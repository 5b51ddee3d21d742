#include "session/config_reader.h"

#include <filesystem>

#include "base/small_file_reader.h"
#include "base/translate.h"
#include "files/file_names.h"
#include "net/server_address.h"

namespace {

/// The value after a key: up to the next ';' or the end; p is left on the ';'
/// (on the end, when there is none).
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

/// A key whose value is kept as written, and where it goes.
struct TextKey {
    std::string_view name;
    std::optional<std::string> ConfigValues::*value;
};

const TextKey TextKeys[] = {
    {"Username:", &ConfigValues::userName}, {"Password:", &ConfigValues::password},
    {"Server:", &ConfigValues::server},     {"Connections:", &ConfigValues::connections},
    {"Proxy:", &ConfigValues::proxy},       {"Refresh:", &ConfigValues::refresh},
};
constexpr std::string_view AutoLoginKey = "Autologin:";

/// The value of the text key that starts at p, if one does; p is left on its end.
void TakeTextEntry(std::string_view text, size_t& p, ConfigValues& values) {
    for (const TextKey& key : TextKeys) {
        if (!KeyAt(text, p, key.name)) continue;
        p += key.name.size();
        values.*key.value = TakeValue(text, p);
        return;
    }
}

}  // namespace

std::optional<std::string> ReadConfigFile(std::string& problem) {
    std::string text;
    std::string reason;
    switch (ReadSmallFile(ConfigFileName, MaxConfigBytes, text, reason)) {
        case SmallFileReading::Read:
            break;
        case SmallFileReading::Missing:
            return std::nullopt;
        default:
            // TRANSLATORS: the path of config.ini, then why it could not be read.
            problem = Fill(Tr("%s could not be read: %s\n\nThe program starts without its "
                              "entries; make it a plain file of at most 64 KiB to use them."),
                           {ConfigFilePath(), reason});
            return std::nullopt;
    }
    const size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    return text;
}

ConfigValues ParseConfigText(std::string_view text) {
    ConfigValues values;
    for (size_t p = 0; p < text.size(); ++p) {
        if (KeyAt(text, p, AutoLoginKey)) {
            p += AutoLoginKey.size();
            if (TakeValue(text, p) == "true") values.autoLogin = true;
        } else {
            TakeTextEntry(text, p, values);
        }
        if (p == text.size()) values.lastEntryOpen = true;  // only a value reaches the end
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
    // TRANSLATORS: the path of config.ini, then what is wrong with the address; the
    // entry's name and forms stay as they are.
    return Fill(Tr("The Server: entry of %s cannot be used: %s.\n\nWrite it as https://host, "
                   "http://host or host, each with an optional :port, and end it with a "
                   "semicolon, for example Server:https://game.example; an IPv6 address goes in "
                   "brackets, as in Server:http://[2001:db8::1]:8080;"),
                {ConfigFilePath(), problem});
}

std::string ProxyProblem(const ConfigValues& values) {
    ProxySetting proxy;
    std::string problem;
    if (!values.proxy || ParseProxySetting(*values.proxy, proxy, problem)) return "";
    // TRANSLATORS: the path of config.ini, then what is wrong with the entry; the
    // entry's name and forms stay as they are.
    return Fill(Tr("The Proxy: entry of %s cannot be used: %s.\n\nWrite it as http://, "
                   "https://, socks5:// or socks5h:// with the proxy's host and port, for "
                   "example Proxy:http://proxy.example:3128; (with user:password@ in front of "
                   "the host when the proxy asks for them), or Proxy:none; to connect "
                   "directly."),
                {ConfigFilePath(), problem});
}

}  // namespace

const std::string& Config::Problem() const {
    if (!fileProblem.empty()) return fileProblem;
    return serverProblem.empty() ? proxyProblem : serverProblem;
}

Config ReadConfig() {
    Config config;
    const std::optional<std::string> text = ReadConfigFile(config.fileProblem);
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
