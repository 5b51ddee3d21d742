#pragma once
// One line per answered request: method, target, whether a session cookie
// came, status. Never the cookie's value or a form body.

#include <cstdio>
#include <mutex>
#include <string>

class RequestLog {
public:
    /// Opens the file for appending; throws std::runtime_error when it cannot.
    explicit RequestLog(const std::string& path);
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    void Write(const std::string& method, const std::string& target, bool sessionCookie,
               int status);

private:
    std::mutex mutex_;
    FILE* file_ = nullptr;
};
