#pragma once
// TLS over a connected socket: a verified handshake, then sending and
// receiving of plain bytes through the encrypted channel.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

struct ssl_st;

class TlsConnection {
public:
    /// Blocks until the socket is ready for the poll events given, or throws
    /// TransportError (time is up, the operation was given up).
    using Wait = std::function<void(short events)>;

    /// Runs the handshake on the connected socket `handle` (not owned), with
    /// `host` for SNI and for the check of the certificate. Nothing but the
    /// handshake is sent before the chain and the name have been verified.
    /// Throws TransportError; a failed check gives the identity error.
    TlsConnection(int handle, const std::string& host, const std::string& label, const Wait& wait);
    ~TlsConnection();
    TlsConnection(const TlsConnection&) = delete;
    TlsConnection& operator=(const TlsConnection&) = delete;

    /// Sends every byte or throws TransportError.
    void SendAll(const char* data, size_t size, const Wait& wait);
    /// Some plain bytes, at least one; 0 once the server has ended the stream.
    size_t ReceiveSome(char* data, size_t size, const Wait& wait);

private:
    void Handshake(const std::string& host, const std::string& label, const Wait& wait);
    void Flush(const Wait& wait);
    bool Fill(const Wait& wait);

    int handle_;
    std::unique_ptr<ssl_st, void (*)(ssl_st*)> ssl_;
    bool peerClosed_ = false;
    std::string sendFailure_;  // how a failed send or receive of the socket begins
    std::string receiveFailure_;
    std::string firstBytes_;  // the start of what the server sent, to name a plain HTTP server
};
