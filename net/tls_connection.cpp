#include "net/tls_connection.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "net/transport_error.h"

namespace {
const char* const kIdentityErrorPrefix = "The game server's identity could not be verified: ";
const size_t kBlockSize = 16 * 1024 + 512;  // one TLS record with its overhead

std::string SystemErrorText(int error) {
    char text[256];
    return strerror_r(error, text, sizeof text);
}

/// The reason of the oldest queued OpenSSL error, and the queue emptied.
std::string TakeOpenSslError(const char* whenNone = "the secure connection failed") {
    unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return whenNone;
    const char* reason = ERR_reason_error_string(code);
    return reason ? reason : "error " + std::to_string(code);
}

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

/// The client context, made anew when SSL_CERT_FILE or SSL_CERT_DIR change so
/// that the trust store always is the one they name (the system's by default).
std::shared_ptr<SSL_CTX> ClientContext() {
    static std::mutex mutex;
    static std::shared_ptr<SSL_CTX> context;
    static std::string madeFor;
    const std::string paths =
        EnvironmentValue("SSL_CERT_FILE") + '\n' + EnvironmentValue("SSL_CERT_DIR");
    std::lock_guard<std::mutex> lock(mutex);
    if (context && paths == madeFor) return context;
    std::shared_ptr<SSL_CTX> made(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    if (!made) throw TransportError("Could not start TLS: " + TakeOpenSslError());
    SSL_CTX_set_min_proto_version(made.get(), TLS1_2_VERSION);
    SSL_CTX_set_verify(made.get(), SSL_VERIFY_PEER, nullptr);
    if (SSL_CTX_set_default_verify_paths(made.get()) != 1)
        throw TransportError("Could not read the trusted authorities: " + TakeOpenSslError());
    ERR_clear_error();  // a missing default folder is no failure
    context = made;
    madeFor = paths;
    return context;
}

bool IsIpAddress(const std::string& host) {
    in_addr v4;
    in6_addr v6;
    return inet_pton(AF_INET, host.c_str(), &v4) == 1 ||
           inet_pton(AF_INET6, host.c_str(), &v6) == 1;
}

/// Names the host the certificate must be for; SNI goes with names only.
void ExpectHost(SSL* ssl, const std::string& host) {
    bool set = false;
    if (IsIpAddress(host)) {
        set = X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host.c_str()) == 1;
    } else {
        SSL_set_hostflags(ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        set = SSL_set1_host(ssl, host.c_str()) == 1 &&
              SSL_set_tlsext_host_name(ssl, host.c_str()) == 1;
    }
    if (!set) throw TransportError("Could not start TLS for " + host + ": " + TakeOpenSslError());
}

void FreeSsl(SSL* ssl) { SSL_free(ssl); }
}  // namespace

TlsConnection::TlsConnection(int handle, const std::string& host, const std::string& label,
                             const Wait& wait)
    : handle_(handle), ssl_(nullptr, FreeSsl) {
    std::shared_ptr<SSL_CTX> context = ClientContext();
    ssl_.reset(SSL_new(context.get()));
    if (!ssl_) throw TransportError("Could not start TLS: " + TakeOpenSslError());
    // Memory buffers on both sides: the socket I/O stays ours, without blocking
    // and with MSG_NOSIGNAL.
    BIO* in = BIO_new(BIO_s_mem());
    BIO* out = BIO_new(BIO_s_mem());
    if (!in || !out) {
        BIO_free(in);
        BIO_free(out);
        throw TransportError("Could not start TLS: " + TakeOpenSslError());
    }
    BIO_set_mem_eof_return(in, -1);
    SSL_set_bio(ssl_.get(), in, out);
    SSL_set_connect_state(ssl_.get());
    ExpectHost(ssl_.get(), host);
    Handshake(host, label, wait);
}

TlsConnection::~TlsConnection() = default;

void TlsConnection::Handshake(const std::string& host, const std::string& label, const Wait& wait) {
    const std::string failure = "Could not set up a secure connection to " + label + ": ";
    sendFailure_ = receiveFailure_ = failure;
    for (;;) {
        ERR_clear_error();
        const int result = SSL_do_handshake(ssl_.get());
        Flush(wait);
        if (result == 1) {
            sendFailure_ = "Could not send to the game server: ";
            receiveFailure_ = "Could not receive from the game server: ";
            return;
        }
        const int error = SSL_get_error(ssl_.get(), result);
        if (error == SSL_ERROR_WANT_READ && Fill(wait)) continue;

        const long verdict = SSL_get_verify_result(ssl_.get());
        if (verdict != X509_V_OK)
            throw TransportError(kIdentityErrorPrefix +
                                 std::string(X509_verify_cert_error_string(verdict)) + " (" + host +
                                 ").");
        if (firstBytes_.compare(0, 5, "HTTP/") == 0)
            throw TransportError(failure +
                                 "the server answers in plain HTTP. Use an address that starts "
                                 "with http:// instead.");
        throw TransportError(failure + TakeOpenSslError("the server closed the connection") + ".");
    }
}

void TlsConnection::SendAll(const char* data, size_t size, const Wait& wait) {
    size_t sent = 0;
    while (sent < size) {
        ERR_clear_error();
        const int result = SSL_write(ssl_.get(), data + sent, static_cast<int>(size - sent));
        Flush(wait);
        if (result > 0) {
            sent += static_cast<size_t>(result);
            continue;
        }
        const int error = SSL_get_error(ssl_.get(), result);
        if (error == SSL_ERROR_WANT_READ && Fill(wait)) continue;
        throw TransportError("Could not send to the game server: " + TakeOpenSslError() + ".");
    }
}

size_t TlsConnection::ReceiveSome(char* data, size_t size, const Wait& wait) {
    for (;;) {
        ERR_clear_error();
        const int result = SSL_read(ssl_.get(), data, static_cast<int>(size));
        if (result > 0) return static_cast<size_t>(result);
        const int error = SSL_get_error(ssl_.get(), result);
        if (error == SSL_ERROR_ZERO_RETURN) return 0;  // the server's orderly end
        Flush(wait);                                   // e.g. an answer to a key update
        if (error == SSL_ERROR_WANT_READ) {
            // Many servers close without a TLS goodbye: the answer's framing
            // tells a cut answer from a complete one, as without TLS.
            if (!Fill(wait)) return 0;
            continue;
        }
        throw TransportError("Could not receive from the game server: " + TakeOpenSslError() + ".");
    }
}

/// Sends whatever TLS has queued for the server.
void TlsConnection::Flush(const Wait& wait) {
    BIO* out = SSL_get_wbio(ssl_.get());
    char block[kBlockSize];
    for (;;) {
        const int pending = BIO_read(out, block, sizeof block);
        if (pending <= 0) return;
        size_t sent = 0;
        while (sent < static_cast<size_t>(pending)) {
            // MSG_NOSIGNAL: a server that has hung up must not end the process with SIGPIPE.
            ssize_t result = send(handle_, block + sent, static_cast<size_t>(pending) - sent,
                                  MSG_NOSIGNAL | MSG_DONTWAIT);
            if (result >= 0) {
                sent += static_cast<size_t>(result);
            } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
                wait(POLLOUT);
            } else if (errno != EINTR) {
                throw TransportError(sendFailure_ + SystemErrorText(errno));
            }
        }
    }
}

/// Hands the next bytes from the socket to TLS; false when the server has closed.
bool TlsConnection::Fill(const Wait& wait) {
    if (peerClosed_) return false;
    char block[kBlockSize];
    for (;;) {
        ssize_t result = recv(handle_, block, sizeof block, MSG_DONTWAIT);
        if (result > 0) {
            if (firstBytes_.size() < 5)
                firstBytes_.append(block, std::min<size_t>(static_cast<size_t>(result), 5));
            BIO_write(SSL_get_rbio(ssl_.get()), block, static_cast<int>(result));
            return true;
        }
        if (result == 0) {
            peerClosed_ = true;
            return false;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            wait(POLLIN);
        } else if (errno != EINTR) {
            throw TransportError(receiveFailure_ + SystemErrorText(errno));
        }
    }
}
