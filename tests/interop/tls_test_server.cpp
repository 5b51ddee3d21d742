#include "interop/tls_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "support/event_limit.h"

namespace {
/// True once the head and any Content-Length body have arrived.
bool RequestComplete(const std::string& request) {
    const size_t headEnd = request.find("\r\n\r\n");
    if (headEnd == std::string::npos) return false;
    const std::string marker = "Content-Length: ";
    const size_t length = request.find(marker);
    if (length == std::string::npos || length > headEnd) return true;
    return request.size() >= headEnd + 4 + std::stoul(request.substr(length + marker.size()));
}
}  // namespace

TlsTestServer::TlsTestServer(const TestCertificates& certificates, std::string answer, Then then)
    : answer_(std::move(answer)), then_(then) {
    context_ = SSL_CTX_new(TLS_server_method());
    if (!context_ ||
        SSL_CTX_use_certificate_file(context_, certificates.certFile.c_str(), SSL_FILETYPE_PEM) !=
            1 ||
        SSL_CTX_use_PrivateKey_file(context_, certificates.keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
        throw std::runtime_error("the TLS test server cannot load its certificate");
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, 16) != 0)
        throw std::runtime_error("the TLS test server cannot listen");
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
}

TlsTestServer::~TlsTestServer() {
    stop_ = true;
    thread_.join();
    close(listener_);
    SSL_CTX_free(context_);
}

std::string TlsTestServer::Received(size_t index) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kEventLimitMs);
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (received_.size() > index) return received_[index];
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
}

void TlsTestServer::Run() {
    while (!stop_) {
        pollfd entry{listener_, POLLIN, 0};
        if (poll(&entry, 1, 50) <= 0) continue;
        int client = accept(listener_, nullptr, nullptr);
        if (client >= 0) Serve(client);
    }
}

/// Waits for bytes from the client; false when the server is stopping.
bool TlsTestServer::Wait(int client) {
    while (!stop_) {
        pollfd entry{client, POLLIN, 0};
        if (poll(&entry, 1, 50) > 0) return true;
    }
    return false;
}

void TlsTestServer::Serve(int client) {
    SSL* ssl = SSL_new(context_);
    SSL_set_fd(ssl, client);
    std::string request;
    if (SSL_accept(ssl) == 1) {
        char block[4096];
        while (!RequestComplete(request) && Wait(client)) {
            int got = SSL_read(ssl, block, sizeof block);
            if (got <= 0) break;
            request.append(block, static_cast<size_t>(got));
        }
        if (then_ != Then::StaySilent)
            SSL_write(ssl, answer_.data(), static_cast<int>(answer_.size()));
        if (then_ == Then::AnswerAndClose) {
            SSL_shutdown(ssl);
        } else if (then_ == Then::AnswerAndDrop) {
            // No closing message: the connection just ends.
        } else {
            // Until the client closes: a read that ends the connection.
            while (Wait(client) && SSL_read(ssl, block, sizeof block) > 0) {
            }
        }
    }
    ERR_clear_error();
    SSL_free(ssl);
    close(client);
    std::lock_guard<std::mutex> lock(mutex_);
    received_.push_back(request);
}
