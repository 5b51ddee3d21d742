#pragma once
// A TCP connection to the game server with a line interface.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "net/http_framing.h"

class TlsConnection;
struct ServerAddress;

/// Time limits of every connection, in milliseconds; zero or less waits without end.
struct TransportTimeouts {
    int connectMs = 10000;
    int receiveIdleMs = 30000;
};
/// The time limits every new connection uses.
TransportTimeouts CurrentTransportTimeouts();
/// Sets the time limits of the connections made from now on.
void SetTransportTimeouts(const TransportTimeouts& timeouts);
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

/// A connected socket: the constructor connects to the game server or throws
/// TransportError; for an https server it also runs the verified TLS
/// handshake. Answers are read in blocks into a buffer of the connection.
class SocketClient : public Socket {
public:
    SocketClient();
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
    void Connect();
    void StartTls(const ServerAddress& address, std::chrono::steady_clock::time_point started);
    void ReceiveBlock();
    size_t ReceiveSome(char* data, size_t size);

    TransportTimeouts timeouts_;
    std::string buffer_;  // received bytes; those before bufferPos_ are handed out
    size_t bufferPos_ = 0;
    size_t scanPos_ = 0;  // no LF lies between bufferPos_ and here
    bool ended_ = false;  // the answer is complete or the server has closed
    HttpFraming framing_;
    std::unique_ptr<TlsConnection> tls_;  // set for https servers
};
