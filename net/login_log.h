#pragma once
// The login log, Logs/Login.log: one time-stamped line per message.

#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

/// Input names a login logs before it only counts the rest.
constexpr size_t LoggedInputNameLimit = 200;
/// Bytes of one message that reach the log; a longer one is cut and its length noted.
constexpr size_t LoggedMessageLimit = 1000;

/// How an attempt to open Logs/Login.log ended.
enum class LoginLogOpening {
    Opened,
    Link,         ///< the log, or its folder, is a symbolic link (or the log has another name too)
    Unavailable,  ///< missing folder, no permission, or not a regular file
};

/// Opens Logs/Login.log for appending, creating it private to the user, without
/// following a symbolic link in either part of its path and only when it is a
/// regular file with no other name. With `empty` the log is emptied and made
/// the user's alone (start-up). The descriptor, or -1 with the reason in `opening`.
int OpenLoginLog(bool empty, LoginLogOpening& opening);

/// Keeps Logs/Login.log open for appending while one step of the login runs,
/// so that a page with many lines to log costs one open, not one per line.
/// A log that cannot be opened loses its lines silently: the login goes on.
class LoginLogSession {
public:
    LoginLogSession();
    ~LoginLogSession();
    LoginLogSession(const LoginLogSession&) = delete;
    LoginLogSession& operator=(const LoginLogSession&) = delete;

    /// Appends "[" + time + "]\t" + message + LF. A CR or LF inside the message is
    /// written as \r or \n, every other control byte (below 0x20, 0x7F, and a
    /// byte 0x80 to 0x9F that is not part of a UTF-8 character) as \x and two hex
    /// digits, and a UTF-8 C1 control (U+0080 to U+009F) or direction character
    /// (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069) as \u and four,
    /// so that a game page can neither add lines of its own, send commands to the
    /// terminal of whoever reads the log, nor turn its text around.
    void Write(const std::string& message);
    /// Logs the first LoggedInputNameLimit names, then one line saying how many were left out.
    void WriteInputNames(const std::vector<std::string>& names);

private:
    int file_ = -1;
};

/// Appends one line through a session of its own.
void WriteLoginLog(const std::string& message);
/// Local time of day as "%H:%M:%S".
std::string FormatTimeStamp(std::time_t when);
