#include "net/login_log.h"

#include <fcntl.h>
#include <unistd.h>

#include "game/constants.h"

void WriteLoginLog(std::string message) {
    std::string line = "[" + FormatTimeStamp(std::time(nullptr)) + "]\t";
    line += message;
    line += '\n';
    int file = open(LoginLogPath().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (file < 0) return;  // the log is a help, not a duty: the login goes on without it
    // One write per line keeps each line whole in a file opened for appending.
    ssize_t written = write(file, line.data(), line.size());
    (void)written;
    close(file);
}

std::string FormatTimeStamp(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[16];
    size_t length = std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return std::string(text, length);
}
