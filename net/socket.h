#pragma once
// A TCP connection to the game server with a line interface.

#include <cstddef>
#include <string>

/// Time limits of every connection, in milliseconds.
struct TransportTimeouts {
    int connectMs = 10000;
    int receiveIdleMs = 30000;
};
TransportTimeouts CurrentTransportTimeouts();
void SetTransportTimeouts(const TransportTimeouts& timeouts);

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

protected:
    int handle_ = -1;
};

/// A connected socket: the constructor connects to the game server or throws
/// TransportError. Answers are read in blocks into a buffer of the connection.
class SocketClient : public Socket {
public:
    SocketClient();
    /// Sends text followed by one LF, every byte.
    void SendTextLine(std::string text);
    /// The next line with its LF, or "" when the answer is complete or closed.
    std::string ReceiveTextLine();

private:
    // buffer, framing state: see socket.cpp
    std::string buffer_;
    size_t bufferPos_ = 0;
    bool closed_ = false;
};
