#pragma once
// A TCP relay on 127.0.0.1 that makes a loopback server as far away as a real
// one: every block is held for half a round trip in each direction, and the
// first block of a connection one round trip more, which is what opening a
// TCP connection costs on a real line.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class DelayRelay {
public:
    DelayRelay(uint16_t targetPort, int roundTripMs);
    ~DelayRelay();
    DelayRelay(const DelayRelay&) = delete;
    DelayRelay& operator=(const DelayRelay&) = delete;

    uint16_t Port() const { return port_; }
    /// Connections relayed so far.
    int Connections() const { return connections_.load(); }

private:
    void Accept();
    void Relay(int client);

    uint16_t targetPort_;
    int roundTripMs_;
    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    uint16_t port_ = 0;
    std::atomic<int> connections_{0};
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> relays_;
};
