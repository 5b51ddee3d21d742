#include "net/login_log.h"

#include <fcntl.h>
#include <unistd.h>

#include "game/constants.h"

namespace {
/// The message as one bounded log line: line breaks spelled out, the length capped.
std::string LogLineText(const std::string& message) {
    const bool cut = message.size() > LoggedMessageLimit;
    std::string text;
    for (size_t i = 0; i < message.size() && i < LoggedMessageLimit; ++i) {
        if (message[i] == '\n')
            text += "\\n";
        else if (message[i] == '\r')
            text += "\\r";
        else
            text += message[i];
    }
    if (cut) text += "... (" + std::to_string(message.size()) + " bytes)";
    return text;
}
}  // namespace

LoginLogSession::LoginLogSession() {
    // Only the user may read the log: it holds the user name and the cookie's name.
    file_ = open(LoginLogPath().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
}

LoginLogSession::~LoginLogSession() {
    if (file_ >= 0) close(file_);
}

void LoginLogSession::Write(const std::string& message) {
    if (file_ < 0) return;  // the log is a help, not a duty: the login goes on without it
    std::string line = "[" + FormatTimeStamp(std::time(nullptr)) + "]\t";
    line += LogLineText(message);
    line += '\n';
    // One write per line keeps each line whole in a file opened for appending.
    ssize_t written = write(file_, line.data(), line.size());
    (void)written;
}

void LoginLogSession::WriteInputNames(const std::vector<std::string>& names) {
    const size_t logged = names.size() < LoggedInputNameLimit ? names.size() : LoggedInputNameLimit;
    for (size_t i = 0; i < logged; ++i) Write(names[i]);
    if (logged < names.size())
        Write(std::to_string(names.size() - logged) +
              " more input names were left out of the log.");
}

void WriteLoginLog(std::string message) { LoginLogSession().Write(message); }

std::string FormatTimeStamp(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[16];
    size_t length = std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return std::string(text, length);
}
