#pragma once
// config.ini: user name, password, auto-login switch, game server address,
// the number of connections the Resources read may use at once, the proxy,
// and how often the section window reads the stocks again.

#include <optional>
#include <string>
#include <string_view>

#include "base/size_text.h"
#include "net/server_settings.h"
#include "session/refresh_schedule.h"

/// The values config.ini sets; a key that does not occur stays unset.
struct ConfigValues {
    std::optional<std::string> userName;
    std::optional<std::string> password;
    std::optional<std::string> server;
    std::optional<std::string> connections;
    std::optional<std::string> proxy;
    std::optional<std::string> refresh;
    bool autoLogin = false;
    /// The last entry runs to the end of the text: it has no ';'.
    bool lastEntryOpen = false;
};

/// A larger config.ini is not read (nor written to).
constexpr size_t MaxConfigBytes = 64 * KiB;

/// Scans the text for "Username:", "Password:", "Autologin:", "Server:", "Connections:"
/// "Proxy:" and "Refresh:".
ConfigValues ParseConfigText(std::string_view text);
/// "1" to "8"; anything else gives the default of six.
int ParseConnectionCount(const std::string& text);
/// The server settings the values give: the build's default address unless
/// "Server:" names a usable one, the default limits, the connection count and
/// the proxy ("Proxy:"; the environment decides without a usable entry).
ServerSettings ServerSettingsFrom(const ConfigValues& values);
/// config.ini's full path in the working folder, for messages that send the
/// user there.
std::string ConfigFilePath();
/// Reads config.ini: its text up to a NUL byte, or nothing when it is missing
/// or refused (a link, not a plain file, larger than MaxConfigBytes; `problem`
/// then says so, for the player).
std::optional<std::string> ReadConfigFile(std::string& problem);

/// Everything config.ini says, read once at start and handed to the window.
struct Config {
    /// The user name; empty without "Username:".
    std::string userName;
    /// Absent only without "Password:".
    std::optional<std::string> password;
    bool autoLogin = false;
    /// The address, connections and proxy; the defaults where an entry is
    /// missing or cannot be used.
    ServerSettings server;
    /// What the Server: entry said, as written; empty without one.
    std::optional<std::string> serverEntry;
    /// Minutes between the section window's stock reads (Refresh:, ParseRefreshMinutes).
    int refreshMinutes = DefaultRefreshMinutes;
    /// Why config.ini was there but not read, as a message for the user; "" when
    /// it was read or is missing.
    std::string fileProblem;
    /// What is wrong with the Server: or Proxy: entry, as a message for the
    /// user; "" when both are good or missing.
    std::string serverProblem;
    std::string proxyProblem;

    /// The first problem found, "" when there is none.
    const std::string& Problem() const;
};

/// Reads config.ini from the working directory; the defaults without a readable one.
Config ReadConfig();
