#include "bench/delay_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <stdexcept>
#include <string>

namespace {
using Clock = std::chrono::steady_clock;

/// Blocks of one direction waiting for their time, in order.
class DelayedPipe {
public:
    void Push(Clock::time_point due, std::string block) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            blocks_.push_back({due, std::move(block)});
        }
        changed_.notify_one();
    }
    /// The next block once it is due; "" marks the end of the direction.
    std::string Pop() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !blocks_.empty(); });
        const Clock::time_point due = blocks_.front().first;
        // The lock is released for the sleep so that Push can add blocks meanwhile. The front
        // stays the same block, because each pipe has a single thread that pops.
        lock.unlock();
        std::this_thread::sleep_until(due);
        lock.lock();
        std::string block = std::move(blocks_.front().second);
        blocks_.pop_front();
        return block;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::pair<Clock::time_point, std::string>> blocks_;
};

void SendAll(int socket, const std::string& block) {
    for (size_t sent = 0; sent < block.size();) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE, which
        // would end the process.
        const ssize_t put = send(socket, block.data() + sent, block.size() - sent, MSG_NOSIGNAL);
        if (put <= 0) return;
        sent += static_cast<size_t>(put);
    }
}

/// Reads `from` into the pipe, each block due `delay` later (`firstExtra` more for the first).
void ReadInto(int from, DelayedPipe& pipe, Clock::duration delay, Clock::duration firstExtra) {
    char buffer[64 * 1024];
    bool first = true;
    for (;;) {
        const ssize_t got = recv(from, buffer, sizeof buffer, 0);
        const Clock::time_point due =
            Clock::now() + delay + (first ? firstExtra : Clock::duration());
        first = false;
        // A close and a receive error both end the direction. The marker waits its delay too, so
        // it stays behind the data read before it.
        if (got <= 0) {
            pipe.Push(due, "");
            return;
        }
        pipe.Push(due, std::string(buffer, static_cast<size_t>(got)));
    }
}

void WriteFrom(DelayedPipe& pipe, int to) {
    for (std::string block = pipe.Pop(); !block.empty(); block = pipe.Pop()) SendAll(to, block);
    // Closing only the sending half tells the peer that the data is over while the other direction
    // can still run.
    shutdown(to, SHUT_WR);
}

int ConnectTo(uint16_t port) {
    int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(socket);
        return -1;
    }
    int on = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return socket;
}
}  // namespace

DelayRelay::DelayRelay(uint16_t targetPort, int roundTripMs)
    : targetPort_(targetPort), roundTripMs_(roundTripMs) {
    int ends[2];
    if (pipe(ends) != 0) throw std::runtime_error("relay: no pipe");
    wakeRead_ = ends[0];
    wakeWrite_ = ends[1];
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The address leaves the port at 0, so the system picks a free one, and getsockname reads back
    // which.
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, 64) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("relay: cannot listen");
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { Accept(); });
}

DelayRelay::~DelayRelay() {
    stop_ = true;
    const char wake = 1;
    // Accept polls without a timeout, so setting stop_ alone would not wake it; the byte in the
    // pipe does.
    if (write(wakeWrite_, &wake, 1) != 1) {
    }
    acceptor_.join();
    close(listener_);
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::thread& relay : relays_) relay.detach();  // they end with their connections
}

void DelayRelay::Accept() {
    while (!stop_) {
        pollfd entries[2] = {{listener_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        if (poll(entries, 2, -1) <= 0 || entries[1].revents != 0) return;
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        ++connections_;
        std::lock_guard<std::mutex> lock(mutex_);
        relays_.emplace_back([this, client] { Relay(client); });
    }
}

void DelayRelay::Relay(int client) {
    int on = 1;
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    const int server = ConnectTo(targetPort_);
    if (server < 0) {
        close(client);
        return;
    }
    // With a round trip of 100 ms each block waits 50 ms, but the client's first one 150 ms. A
    // block read 20 ms after that first one is due at 70 ms, yet leaves behind it, since the pipe
    // keeps the order.
    const auto half = std::chrono::milliseconds(roundTripMs_ / 2);
    const auto whole = std::chrono::milliseconds(roundTripMs_);
    DelayedPipe up, down;
    // The client's first bytes could only leave once the handshake had come back.
    std::thread upReader([&] { ReadInto(client, up, half, whole); });
    std::thread downReader([&] { ReadInto(server, down, half, std::chrono::milliseconds(0)); });
    std::thread upWriter([&] { WriteFrom(up, server); });
    WriteFrom(down, client);
    // The threads use the pipes on this stack and both sockets, so all three must have ended
    // before the sockets are closed and the function returns.
    upWriter.join();
    upReader.join();
    downReader.join();
    close(server);
    close(client);
}
