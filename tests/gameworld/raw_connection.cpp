/*
 * Sends hand-written bytes over an IPv4 loopback socket and collects what comes back. The reads
 * that return text go through ReadSome, which polls before it receives, so a silent server ends
 * the wait instead of blocking the test. ReadByServerWithin looks at the kernel's socket table
 * instead, which shows that a request was taken in while its answer is still pending. Each object
 * owns one descriptor from constructor to destructor.
 */
#include "gameworld/raw_connection.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

RawConnection::RawConnection(uint16_t port) {
    // Close-on-exec keeps the descriptor out of programs started later, which could otherwise hold
    // the connection open after the destructor.
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        ADD_FAILURE() << "cannot connect";
}

RawConnection::~RawConnection() { close(fd_); }

void RawConnection::Send(const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // A send may take only part of the bytes, so the loop resumes at the offset. MSG_NOSIGNAL
        // turns a write to a closed connection into an error return, where SIGPIPE would end the
        // test program.
        ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;  // the server may close early on a bad request
        sent += static_cast<size_t>(n);
    }
}

std::string RawConnection::ReadToClose(int silenceMs) {
    std::string text;
    // The limit applies to each wait anew, so a server that keeps sending can stretch the whole
    // read beyond it.
    while (ReadSome(text, silenceMs)) {
    }
    return text;
}

std::string RawConnection::ReadFramedAnswer() {
    std::string text;
    for (;;) {
        size_t end = text.find("\r\n\r\n");
        if (end != std::string::npos) {
            size_t at = text.find("Content-Length: ");
            // Without the header the answer counts as complete at the blank line; 16 is the length
            // of "Content-Length: ".
            size_t length = at == std::string::npos ? 0 : std::stoul(text.substr(at + 16));
            if (text.size() >= end + 4 + length) return text;
        }
        if (!ReadSome(text, kEventLimitMs)) return text;
    }
}

bool RawConnection::ClosedWithin(int limitMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd_, POLLIN, 0};
        // Short polls of 50 ms let the loop look at the deadline again.
        if (poll(&p, 1, 50) <= 0) continue;
        char buffer[4096];
        // Data that arrives is thrown away; end of stream or an error counts as closed.
        if (recv(fd_, buffer, sizeof buffer, 0) <= 0) return true;
    }
    return false;
}

namespace {
/// The bytes waiting unread at the server's end of the loopback connection
/// from localPort to serverPort, from the kernel's socket table; -1 when the
/// connection is not listed.
long ServerBacklog(unsigned localPort, unsigned serverPort) {
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);  // the column names
    while (std::getline(table, line)) {
        // "sl local_address rem_address st tx_queue:rx_queue ...", ports in hex
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues;
        fields >> slot >> local >> remote >> state >> queues;
        // The server's end has the ports the other way round from the client's. Its listening
        // socket has remote port 0 and so does not match.
        if (std::stoul(local.substr(local.find(':') + 1), nullptr, 16) != serverPort ||
            std::stoul(remote.substr(remote.find(':') + 1), nullptr, 16) != localPort)
            continue;
        return std::stol(queues.substr(queues.find(':') + 1), nullptr, 16);
    }
    return -1;
}
}  // namespace

bool RawConnection::ReadByServerWithin(int limitMs) {
    sockaddr_in local{}, remote{};
    socklen_t length = sizeof local;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length);
    length = sizeof remote;
    getpeername(fd_, reinterpret_cast<sockaddr*>(&remote), &length);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    // A result of -1 also keeps the loop waiting, since an unlisted connection does not show that
    // the bytes were read.
    while (ServerBacklog(ntohs(local.sin_port), ntohs(remote.sin_port)) != 0) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool RawConnection::ReadSome(std::string& text, int limitMs) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, limitMs) <= 0) return false;
    char buffer[8192];
    ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    text.append(buffer, static_cast<size_t>(n));
    return true;
}

std::string StatusLine(const std::string& answer) { return answer.substr(0, answer.find("\r\n")); }

std::string Exchange(uint16_t port, const std::string& request) {
    RawConnection connection(port);
    connection.Send(request);
    return connection.ReadToClose();
}
