#pragma once
// What the transport benchmarks share: the page they fetch, a clock, and a
// loopback server that answers every connection with the same page.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "net/request_context.h"

/// A table-like page of about 200 KB, the size of a large game page.
std::string BenchmarkPage();
/// The page as a complete answer that closes the connection.
std::string ClosingAnswer(const std::string& page);
/// Seconds since `start`.
double SecondsSince(std::chrono::steady_clock::time_point start);
/// The middle value (the upper one of an even count); values must not be empty.
double Median(std::vector<double> values);
/// Seconds per request of `requests` resource page fetches with the program's
/// client; 0 when an answer differs from `expected`.
double ClientSecondsPerRequest(const RequestContext& context, const std::string& expected,
                               int requests);
/// Seconds one curl run with `options` takes to fetch `url` `count` times, or -1
/// when curl is missing or fails.
double CurlSeconds(const std::string& options, const std::string& url, int count);

/// Listens on 127.0.0.1 (a port the system picks) and hands every accepted
/// connection to Serve, one after another, on a thread of its own.
class LoopbackServer {
public:
    LoopbackServer();
    virtual ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    uint16_t Port() const { return port_; }

protected:
    /// Starts accepting; called by the subclass once it is ready to serve.
    void Start();
    /// Stops accepting and waits for the thread; subclasses call it in their destructor.
    void Stop();
    /// Answers one connection and closes it.
    virtual void Serve(int client) = 0;

private:
    void Run();

    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
