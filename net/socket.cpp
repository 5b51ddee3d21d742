#include "net/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "net/server_address.h"
#include "net/tls_connection.h"
#include "net/transport_error.h"

namespace {
// Large enough that a page arrives in a few calls, small enough to sit in the
// connection's buffer without thought.
const size_t kReceiveBlockSize = 64 * 1024;

TransportTimeouts g_timeouts;
std::atomic<uint64_t> g_receiveCalls{0};

std::string SystemErrorText(int error) {
    char text[256];
    return strerror_r(error, text, sizeof text);
}

/// "30 seconds", "1 second" or "250 milliseconds".
std::string DurationText(int ms) {
    if (ms % 1000 != 0) return std::to_string(ms) + " milliseconds";
    int seconds = ms / 1000;
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

/// Waits until the handle is ready for `events`; false when the time is up.
/// A limit of zero or less waits without end.
bool WaitFor(int handle, short events, int limitMs) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        int left = -1;
        if (limitMs > 0) {
            auto rest = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            left = rest.count() > 0 ? static_cast<int>(rest.count()) : 0;
        }
        pollfd entry{handle, events, 0};
        int ready = poll(&entry, 1, left);
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR)
            throw TransportError("Could not wait for the game server: " + SystemErrorText(errno));
    }
}

std::string AddressLabel(const ServerAddress& address) {
    return address.host + ":" + std::to_string(address.port);
}

/// The first IPv4 address of the host, with the port filled in.
sockaddr_in ResolveAddress(const ServerAddress& address) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    int result = getaddrinfo(address.host.c_str(), nullptr, &hints, &found);
    if (result != 0 || found == nullptr) {
        std::string why = result == EAI_SYSTEM ? SystemErrorText(errno) : gai_strerror(result);
        if (found) freeaddrinfo(found);
        throw TransportError("Could not find the game server " + address.host + ": " + why);
    }
    sockaddr_in target{};
    std::memcpy(&target, found->ai_addr, sizeof target);
    freeaddrinfo(found);
    target.sin_port = htons(address.port);
    return target;
}
}  // namespace

TransportTimeouts CurrentTransportTimeouts() { return g_timeouts; }

void SetTransportTimeouts(const TransportTimeouts& timeouts) { g_timeouts = timeouts; }

uint64_t ReceiveCallCount() { return g_receiveCalls.load(); }

Socket::Socket() {
    handle_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (handle_ < 0) throw TransportError("Could not create a socket: " + SystemErrorText(errno));
}

Socket::~Socket() { CloseConnection(); }

void Socket::CloseConnection() {
    if (handle_ < 0) return;
    close(handle_);
    handle_ = -1;
}

SocketClient::SocketClient() : timeouts_(CurrentTransportTimeouts()) { Connect(); }

SocketClient::~SocketClient() = default;

void SocketClient::Connect() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point started = Clock::now();
    const ServerAddress address = GameServerAddress();
    const sockaddr_in target = ResolveAddress(address);
    const std::string failure = "Could not connect to " + AddressLabel(address) + ": ";

    // Connect without blocking so that an unanswered attempt can be given up.
    const int flags = fcntl(handle_, F_GETFL);
    fcntl(handle_, F_SETFL, flags | O_NONBLOCK);
    if (connect(handle_, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
        if (errno != EINPROGRESS && errno != EINTR)
            throw TransportError(failure + SystemErrorText(errno));
        if (!WaitFor(handle_, POLLOUT, timeouts_.connectMs))
            throw TransportError(failure + "the game server did not answer within " +
                                 DurationText(timeouts_.connectMs) + ".");
        int error = 0;
        socklen_t length = sizeof error;
        getsockopt(handle_, SOL_SOCKET, SO_ERROR, &error, &length);
        if (error != 0) throw TransportError(failure + SystemErrorText(error));
    }
    fcntl(handle_, F_SETFL, flags);

    // Each request line goes out at once; a server that stops reading cannot hold a send forever.
    int on = 1;
    setsockopt(handle_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (timeouts_.receiveIdleMs > 0) {
        timeval limit{timeouts_.receiveIdleMs / 1000, (timeouts_.receiveIdleMs % 1000) * 1000};
        setsockopt(handle_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    }

    if (address.tls) StartTls(address, started);
}

void SocketClient::StartTls(const ServerAddress& address,
                            std::chrono::steady_clock::time_point started) {
    // The handshake belongs to connecting: it shares the connect limit.
    auto wait = [&](short events) {
        if (timeouts_.connectMs <= 0) {
            WaitFor(handle_, events, 0);  // no limit
            return;
        }
        auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - started);
        const int left = timeouts_.connectMs - static_cast<int>(spent.count());
        if (left <= 0 || !WaitFor(handle_, events, left))
            throw TransportError("Could not connect to " + AddressLabel(address) +
                                 ": the game server did not answer within " +
                                 DurationText(timeouts_.connectMs) + ".");
    };
    tls_ = std::make_unique<TlsConnection>(handle_, address.host, AddressLabel(address), wait);
}

void SocketClient::SendTextLine(std::string text) {
    text += "\r\n";
    SendBytes(text);
}

void SocketClient::SendBytes(const std::string& text) {
    if (handle_ < 0)
        throw TransportError("Could not send to the game server: the connection is closed.");
    if (tls_) {
        tls_->SendAll(text.data(), text.size(), [this](short events) {
            if (!WaitFor(handle_, events, timeouts_.receiveIdleMs))
                throw TransportError("The game server did not take the request within " +
                                     DurationText(timeouts_.receiveIdleMs) + ".");
        });
        return;
    }
    size_t sent = 0;
    while (sent < text.size()) {
        // MSG_NOSIGNAL: a server that has hung up must not end the process with SIGPIPE.
        ssize_t result = send(handle_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (result >= 0) {
            sent += static_cast<size_t>(result);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            throw TransportError("The game server did not take the request within " +
                                 DurationText(timeouts_.receiveIdleMs) + ".");
        } else if (errno != EINTR) {
            throw TransportError("Could not send to the game server: " + SystemErrorText(errno));
        }
    }
}

std::string SocketClient::ReceiveTextLine() {
    for (;;) {
        size_t lf = buffer_.find('\n', scanPos_);
        if (lf != std::string::npos) {
            std::string line = buffer_.substr(bufferPos_, lf + 1 - bufferPos_);
            bufferPos_ = scanPos_ = lf + 1;
            return line;
        }
        scanPos_ = buffer_.size();
        // At the end, bytes after the last LF are no line of the answer.
        if (ended_) return "";
        ReceiveBlock();
    }
}

std::string SocketClient::ReceiveRemainingLines() {
    while (!ended_) ReceiveBlock();
    // Everything up to the last LF; the buffer itself becomes the result.
    size_t lastLf = buffer_.rfind('\n');
    size_t end = lastLf == std::string::npos || lastLf < bufferPos_ ? bufferPos_ : lastLf + 1;
    std::string lines = std::move(buffer_);
    lines.resize(end);
    lines.erase(0, bufferPos_);
    buffer_.clear();
    bufferPos_ = scanPos_ = 0;
    return lines;
}

void SocketClient::ReceiveBlock() {
    if (handle_ < 0) {
        ended_ = true;
        return;
    }
    // Only the unfinished last line stays in front of the new bytes.
    buffer_.erase(0, bufferPos_);
    scanPos_ -= bufferPos_;
    bufferPos_ = 0;

    const size_t old = buffer_.size();
    buffer_.resize(old + kReceiveBlockSize);
    size_t received = 0;
    try {
        received = ReceiveSome(&buffer_[old], kReceiveBlockSize);
    } catch (const TransportError&) {
        buffer_.resize(old);  // the buffer holds received bytes only, also after a failure
        throw;
    }
    if (received == 0) {
        buffer_.resize(old);
        if (framing_.InsideFramedBody())
            throw TransportError(
                "The game server closed the connection before the answer was complete.");
        ended_ = true;
        return;
    }
    // Bytes after the end of the answer belong to nothing we asked for.
    buffer_.resize(old + framing_.Feed(&buffer_[old], received));
    if (framing_.Complete()) ended_ = true;
}

size_t SocketClient::ReceiveSome(char* data, size_t size) {
    if (tls_) {
        ++g_receiveCalls;
        return tls_->ReceiveSome(data, size, [this](short events) {
            if (!WaitFor(handle_, events, timeouts_.receiveIdleMs))
                throw TransportError("The game server did not answer within " +
                                     DurationText(timeouts_.receiveIdleMs) + ".");
        });
    }
    for (;;) {
        ++g_receiveCalls;
        ssize_t result = recv(handle_, data, size, MSG_DONTWAIT);
        if (result >= 0) return static_cast<size_t>(result);
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            throw TransportError("Could not receive from the game server: " +
                                 SystemErrorText(errno));
        if (!WaitFor(handle_, POLLIN, timeouts_.receiveIdleMs))
            throw TransportError("The game server did not answer within " +
                                 DurationText(timeouts_.receiveIdleMs) + ".");
    }
}
