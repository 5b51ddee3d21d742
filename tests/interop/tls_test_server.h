#pragma once
// A loopback HTTPS server for transport tests: it serves connections one after
// the other with the same answer and records the plain bytes of each request.

#include <openssl/ssl.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/test_certificates.h"

class TlsTestServer {
public:
    /// What the server does after reading a request.
    enum class Then {
        AnswerAndClose,     ///< send the answer, end TLS and close
        AnswerAndDrop,      ///< send the answer and close without ending TLS
        AnswerAndKeepOpen,  ///< send the answer, keep the connection until the client closes
        StaySilent,         ///< send nothing; keep the connection until the client closes
    };

    TlsTestServer(const TestCertificates& certificates, std::string answer, Then then);
    ~TlsTestServer();
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    uint16_t Port() const { return port_; }
    /// The plain request bytes of the index-th connection; waits up to
    /// kEventLimitMs for that connection to end.
    std::string Received(size_t index);

private:
    void Run();
    void Serve(int client);
    bool Wait(int client);

    std::string answer_;
    Then then_;
    SSL_CTX* context_ = nullptr;
    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::string> received_;
    std::thread thread_;
};
