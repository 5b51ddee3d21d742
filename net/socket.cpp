/*
 * Opens a TCP connection, plain or under TLS, sends requests over it and reads the answer back as
 * lines. Constructing a SocketClient looks up the name, connects and runs the handshake, so a
 * finished object is ready to send. Received blocks pass through the framing into one buffer, from
 * which the line readers take their text. The handle never blocks: each operation that cannot go
 * on waits in WaitForHandle, bounded by a deadline and given the cancel token.
 */
#include "net/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

#include "net/name_lookup.h"
#include "net/server_address.h"
#include "net/tls_connection.h"
#include "net/transport_error.h"
#include "net/waiting.h"

namespace {
using Clock = std::chrono::steady_clock;

// Large enough that a page arrives in a few calls, small enough to sit in the
// connection's buffer without thought.
const size_t kReceiveBlockSize = 64 * 1024;

// Atomic because all connections share it, whichever threads they run on.
std::atomic<uint64_t> g_receiveCalls{0};

std::string AddressLabel(const ServerAddress& address) {
    return address.host + ":" + std::to_string(address.port);
}
}  // namespace

uint64_t ReceiveCallCount() { return g_receiveCalls.load(); }

Socket::Socket() {
    // IPv4 only, to match the sockaddr_in that LookUpAddress returns. SOCK_CLOEXEC keeps the
    // handle out of programs started by exec.
    handle_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (handle_ < 0) throw TransportError("Could not create a socket: " + SystemErrorText(errno));
}

Socket::~Socket() { CloseConnection(); }

void Socket::CloseConnection() {
    if (handle_ < 0) return;
    close(handle_);
    // Makes a second call do nothing; the system may already have given the old number to another
    // file.
    handle_ = -1;
}

// The request deadline starts before Connect, so lookup and handshake use up its time too. If
// Connect throws, the base class is already built and its destructor closes the handle.
SocketClient::SocketClient(const RequestContext& context)
    : limits_(context.server.limits),
      cancel_(context.cancel),
      deadline_(DeadlineAfter(limits_.requestMs)) {
    Connect(context.server.address);
}

// Defined here, where TlsConnection is a complete type. tls_ is destroyed before the base class
// closes the handle it works on.
SocketClient::~SocketClient() = default;

void SocketClient::Connect(const ServerAddress& address) {
    cancel_.ThrowIfCancelled();
    // The name lookup counts against the connect limit.
    const Clock::time_point connectBy = std::min(DeadlineAfter(limits_.connectMs), deadline_);
    sockaddr_in target = LookUpAddress(address.host, connectBy, limits_.connectMs, cancel_);
    target.sin_port = htons(address.port);
    const std::string failure = "Could not connect to " + AddressLabel(address) + ": ";

    // The socket never blocks, so that every wait can be given up or cancelled.
    if (connect(handle_, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
        // EINPROGRESS is the normal reply of a non-blocking connect, and after EINTR the attempt
        // also goes on by itself; both are waited for below.
        if (errno != EINPROGRESS && errno != EINTR)
            throw TransportError(failure + SystemErrorText(errno));
        if (WaitForHandle(handle_, POLLOUT, connectBy, cancel_) == WaitResult::TimedOut)
            throw TransportError(failure + "the game server did not answer within " +
                                 DurationText(limits_.connectMs) + ".");
        // A handle turns writable when connecting fails as well; SO_ERROR tells the two apart.
        int error = 0;
        socklen_t length = sizeof error;
        getsockopt(handle_, SOL_SOCKET, SO_ERROR, &error, &length);
        if (error != 0) throw TransportError(failure + SystemErrorText(error));
    }
    // Each request line goes out at once.
    int on = 1;
    setsockopt(handle_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);

    if (address.tls) StartTls(address, connectBy);
}

// The wait callback holds connectBy and address by reference, so it may be called only while this
// method runs. Later sends and reads pass callbacks of their own.
void SocketClient::StartTls(const ServerAddress& address, Clock::time_point connectBy) {
    // The handshake belongs to connecting: it shares the connect limit.
    auto wait = [&](short events) {
        if (WaitForHandle(handle_, events, connectBy, cancel_) == WaitResult::TimedOut)
            throw TransportError("Could not connect to " + AddressLabel(address) +
                                 ": the game server did not answer within " +
                                 DurationText(limits_.connectMs) + ".");
    };
    tls_ = std::make_unique<TlsConnection>(handle_, address.host, AddressLabel(address), wait);
}

void SocketClient::AwaitHandle(short events, const char* waitingFor) {
    // The idle limit starts anew with each wait, the request deadline does not. With 30 s and 60
    // s, a wait begun 40 s into the request ends at 60 s, not 70 s, and the message names the
    // request limit.
    const Clock::time_point idleBy = DeadlineAfter(limits_.receiveIdleMs);
    const bool requestEndsFirst = deadline_ <= idleBy;
    if (WaitForHandle(handle_, events, std::min(idleBy, deadline_), cancel_) == WaitResult::Ready)
        return;
    if (requestEndsFirst)
        throw TransportError("The game server did not finish its answer within " +
                             DurationText(limits_.requestMs) + ".");
    throw TransportError(std::string("The game server did not ") + waitingFor + " within " +
                         DurationText(limits_.receiveIdleMs) + ".");
}

ssize_t SocketClient::RawSend(const char* data, size_t size) {
    // MSG_NOSIGNAL: a server that has hung up must not end the process with SIGPIPE.
    return send(handle_, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
}

ssize_t SocketClient::RawReceive(char* data, size_t size) {
    ++g_receiveCalls;
    return recv(handle_, data, size, MSG_DONTWAIT);
}

void SocketClient::SendTextLine(std::string text) {
    // Text and line end go out in one call; with TCP_NODELAY a separate CR LF could travel as a
    // packet of its own.
    text += "\r\n";
    SendBytes(text);
}

void SocketClient::SendBytes(const std::string& text) {
    // Comes before the TLS branch because tls_ stays set after CloseConnection.
    if (handle_ < 0)
        throw TransportError("Could not send to the game server: the connection is closed.");
    if (tls_) {
        cancel_.ThrowIfCancelled();
        tls_->SendAll(text.data(), text.size(), [this](short events) {
            AwaitHandle(events, events == POLLOUT ? "take the request" : "answer");
        });
        return;
    }
    size_t sent = 0;
    while (sent < text.size()) {
        cancel_.ThrowIfCancelled();
        // send may take only part: if 600 of 1000 bytes went out, the next round offers the last
        // 400.
        ssize_t result = RawSend(text.data() + sent, text.size() - sent);
        if (result >= 0) {
            sent += static_cast<size_t>(result);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            AwaitHandle(POLLOUT, "take the request");
        } else if (errno != EINTR) {
            throw TransportError("Could not send to the game server: " + SystemErrorText(errno));
        }
    }
}

std::string SocketClient::ReceiveTextLine() {
    for (;;) {
        // With "ab\r\ncd" buffered, the first call returns "ab\r\n" and moves both positions to 4.
        // The next finds no LF, sets scanPos_ to 6 and receives more, so "cd" is not searched
        // twice.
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
    // Never below bufferPos_, so the erase below stays in range. The tail goes first because `end`
    // counts from the old start of the buffer.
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
    // Relies on scanPos_ never being behind bufferPos_; the unsigned subtraction would wrap
    // otherwise.
    scanPos_ -= bufferPos_;
    bufferPos_ = 0;

    const size_t old = buffer_.size();
    buffer_.resize(old + kReceiveBlockSize);
    size_t received = 0;
    try {
        received = ReceiveSome(&buffer_[old], kReceiveBlockSize);
    } catch (...) {
        buffer_.resize(old);  // the buffer holds received bytes only, also after a failure
        throw;
    }
    if (received == 0) {
        buffer_.resize(old);
        // Without a framed body, the server's closing is itself the end of the answer.
        if (framing_.InsideFramedBody())
            throw TransportError(
                "The game server closed the connection before the answer was complete.");
        ended_ = true;
        return;
    }
    // Bytes after the end of the answer belong to nothing we asked for.
    const size_t used = framing_.Feed(&buffer_[old], received);
    buffer_.resize(old + used);
    answerBytes_ += used;
    // An answer of exactly the limit passes. Once the handle is closed, a further read finds the
    // buffer empty and ends with "".
    if (answerBytes_ > limits_.maxAnswerBytes) {
        buffer_.clear();
        bufferPos_ = scanPos_ = 0;
        CloseConnection();
        throw AnswerTooLarge(
            "The page could not be read: the game server's answer was too large "
            "(more than " +
            SizeText(limits_.maxAnswerBytes) + ").");
    }
    if (framing_.Complete()) ended_ = true;
}

size_t SocketClient::ReceiveSome(char* data, size_t size) {
    if (tls_) {
        cancel_.ThrowIfCancelled();
        ++g_receiveCalls;
        // TLS may need to write in order to read, so the session chooses the events to wait for.
        return tls_->ReceiveSome(data, size,
                                 [this](short events) { AwaitHandle(events, "answer"); });
    }
    for (;;) {
        cancel_.ThrowIfCancelled();
        ssize_t result = RawReceive(data, size);
        // 0 means the server has closed its side; ReceiveBlock decides whether that was too early.
        if (result >= 0) return static_cast<size_t>(result);
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            throw TransportError("Could not receive from the game server: " +
                                 SystemErrorText(errno));
        AwaitHandle(POLLIN, "answer");
    }
}
