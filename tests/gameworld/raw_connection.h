#pragma once
// A plain loopback connection to the world for tests that send bytes the bot
// never would; every read waits a bounded time.

#include <cstdint>
#include <string>

#include "support/event_limit.h"

class RawConnection {
public:
    /// Connects to 127.0.0.1:port; a failure is reported as a test failure.
    explicit RawConnection(uint16_t port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    void Send(const std::string& bytes);
    /// Everything until the server closes (or stays silent for silenceMs).
    std::string ReadToClose(int silenceMs = kEventLimitMs);
    /// One answer framed by Content-Length, leaving the connection open.
    std::string ReadFramedAnswer();
    /// True when the server has closed the connection within limitMs.
    bool ClosedWithin(int limitMs = kEventLimitMs);
    /// True once the server has read every byte sent so far, within limitMs.
    bool ReadByServerWithin(int limitMs = kEventLimitMs);

private:
    bool ReadSome(std::string& text, int limitMs);

    int fd_ = -1;
};

/// The first line of an answer, without its line end.
std::string StatusLine(const std::string& answer);
/// Sends the request on a new connection and reads until the server closes.
std::string Exchange(uint16_t port, const std::string& request);
