#pragma once
// A TCP connection to the game server with a line interface.

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "net/http_framing.h"
#include "net/request_context.h"

class TlsConnection;
struct ServerAddress;

/// Receive system calls made by all connections so far, for measurements.
uint64_t ReceiveCallCount();

/// Owns a TCP socket handle; the handle is closed once, by CloseConnection or
/// by the destructor.
class Socket {
public:
    Socket();
    virtual ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    /// Closes the handle now.
    void CloseConnection();
    /// True until the handle has been closed.
    bool IsOpen() const { return handle_ >= 0; }

protected:
    int handle_ = -1;
};

/// A connected socket: the constructor connects to the context's server or
/// throws TransportError (OperationCancelled when the context is cancelled).
/// Answers are read in blocks into a buffer of the connection. Every wait
/// ends at the idle limit, the request deadline or the cancel signal. For an
/// https server the constructor also runs the verified TLS handshake, within
/// the connect limit.
class SocketClient : public Socket {
public:
    explicit SocketClient(const RequestContext& context);
    ~SocketClient() override;
    /// Sends text followed by CR LF, every byte.
    void SendTextLine(std::string text);
    /// Sends the bytes exactly as given.
    void SendBytes(const std::string& bytes);
    /// The next line with its LF, or "" when the answer is complete or closed.
    std::string ReceiveTextLine();
    /// Every remaining line at once: the same text as appending ReceiveTextLine
    /// results until it returns "", without a copy per line.
    std::string ReceiveRemainingLines();

private:
    using Clock = std::chrono::steady_clock;

    void Connect(const ServerAddress& address);
    void StartTls(const ServerAddress& address, Clock::time_point connectBy);
    void ReceiveBlock();
    size_t ReceiveSome(char* data, size_t size);
    /// Waits until the handle is ready for `events` or throws the reason why not.
    void AwaitHandle(short events, const char* waitingFor);
    // The only calls that move bytes over the connection.
    ssize_t RawSend(const char* data, size_t size);
    ssize_t RawReceive(char* data, size_t size);

    TransportLimits limits_;
    CancelToken cancel_;
    Clock::time_point deadline_;  // of the whole request
    std::string buffer_;          // received bytes; those before bufferPos_ are handed out
    size_t bufferPos_ = 0;
    size_t scanPos_ = 0;  // no LF lies between bufferPos_ and here
    uint64_t answerBytes_ = 0;
    bool ended_ = false;  // the answer is complete or the server has closed
    HttpFraming framing_;
    std::unique_ptr<TlsConnection> tls_;  // set for https servers
};
