#pragma once
// What the transport benchmarks share: the page they fetch, a clock, and a
// loopback server that answers every connection with the same page.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

/// A table-like page of about 200 KB, the size of a large game page.
std::string BenchmarkPage();
/// The page as a complete answer that closes the connection.
std::string ClosingAnswer(const std::string& page);
/// Seconds since `start`.
double SecondsSince(std::chrono::steady_clock::time_point start);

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
