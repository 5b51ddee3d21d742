#pragma once
// config.ini: user name, password, auto-login switch and game server address.

#include <optional>
#include <string>
#include <string_view>

/// The values config.ini sets; a key that does not occur stays unset.
struct ConfigValues {
    std::optional<std::string> userName;
    std::optional<std::string> password;
    std::optional<std::string> server;
    bool autoLogin = false;
};

/// Only this much of config.ini is read; the rest is ignored.
constexpr size_t MaxConfigBytes = 64 * 1024;

/// Scans the text for "Username:", "Password:", "Autologin:" and "Server:".
ConfigValues ParseConfigText(std::string_view text);
/// What is wrong with the Server: entry of config.ini, as a message for the
/// user; "" when the entry is good, missing, or there is no config.ini.
std::string ServerEntryProblem();
/// Reads config.ini from the working directory. Sets the outputs whose keys
/// occur and the game server address; returns the auto-login switch.
bool ReadConfig(std::string& userName, std::string& password);
