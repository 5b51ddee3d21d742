/*
 * Appends one time-stamped line per call to a log file that stays open for the object's whole
 * life, one writer at a time.
 */
#include "request_log.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <stdexcept>

RequestLog::RequestLog(const std::string& path) {
    file_ = std::fopen(path.c_str(), "a");
    if (!file_)
        throw std::runtime_error("cannot open the log file " + path + ": " + std::strerror(errno));
}

RequestLog::~RequestLog() {
    if (file_) std::fclose(file_);
}

void RequestLog::Write(const std::string& method, const std::string& target, bool sessionCookie,
                       int status) {
    char stamp[16];
    time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
    // Taken after the stamp is made, so lines from different threads can stand slightly out of
    // time order, but they never mix.
    std::lock_guard<std::mutex> lock(mutex_);
    std::fprintf(file_, "%s %s %s cookie=%s %d\n", stamp, method.c_str(), target.c_str(),
                 sessionCookie ? "yes" : "no", status);
    std::fflush(file_);
}
