#pragma once
// config.ini: user name, password, auto-login switch, game server address,
// the number of connections the Resources read may use at once, the proxy,
// and how often the section window reads the stocks again.

#include <optional>
#include <string>
#include <string_view>

#include "net/server_settings.h"

/// The values config.ini sets; a key that does not occur stays unset.
struct ConfigValues {
    std::optional<std::string> userName;
    std::optional<std::string> password;
    std::optional<std::string> server;
    std::optional<std::string> connections;
    std::optional<std::string> proxy;
    std::optional<std::string> refresh;
    bool autoLogin = false;
};

/// Only this much of config.ini is read; the rest is ignored.
constexpr size_t MaxConfigBytes = 64 * 1024;

/// Scans the text for "Username:", "Password:", "Autologin:", "Server:", "Connections:"
/// "Proxy:" and "Refresh:".
ConfigValues ParseConfigText(std::string_view text);
/// "1" to "8"; anything else gives the default of six.
int ParseConnectionCount(const std::string& text);
/// The server settings the values give: the build's default address unless
/// "Server:" names a usable one, the default limits, the connection count and
/// the proxy ("Proxy:"; the environment decides without a usable entry).
ServerSettings ServerSettingsFrom(const ConfigValues& values);
/// What is wrong with the Server: or Proxy: entry of config.ini, as a message
/// for the user; "" when both are good or missing, or there is no config.ini.
std::string ServerEntryProblem();
/// config.ini's full path in the working folder, for messages that send the
/// user there.
std::string ConfigFilePath();
/// The values of config.ini, or nothing when there is no readable config.ini.
std::optional<ConfigValues> ReadConfigValues();
/// Reads config.ini from the working directory. Sets the outputs whose keys
/// occur and the server settings; returns the auto-login switch.
bool ReadConfig(std::string& userName, std::string& password, ServerSettings& server);
/// The same, with `password` left empty when config.ini has no "Password:".
bool ReadConfig(std::string& userName, std::optional<std::string>& password,
                ServerSettings& server);
/// The same, and the minutes between the section window's stock reads (Refresh:,
/// ParseRefreshMinutes).
bool ReadConfig(std::string& userName, std::optional<std::string>& password,
                ServerSettings& server, int& refreshMinutes);
