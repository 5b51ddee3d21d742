#pragma once
// One request on the library's side: its handle, what the callbacks gather,
// and how it ended.

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "net/answer_text.h"
#include "net/http_request.h"
#include "net/proxy_choice.h"
#include "net/request_context.h"
#include "net/tls_identity.h"

class Transfer {
public:
    using Clock = std::chrono::steady_clock;

    Transfer(const RequestContext& context, const HttpRequest& request, const ProxyChoice& proxy,
             CURLSH* share, size_t index);
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    /// Hands the transfer to the multi handle; the destructor takes it back.
    void Start(CURLM* multi);
    /// The index given at construction, for a handle the multi handle reports.
    static size_t IndexOf(CURL* handle);

    /// When the idle limit runs out; never before the connection is made.
    Clock::time_point IdleDeadline() const;
    /// Throws the idle failure: the server stopped taking the request or answering.
    [[noreturn]] void ThrowIdleFailure() const;
    /// The answer once the library has finished with `code`, or the failure thrown.
    std::string Finish(CURLcode code);
    /// Connections this transfer had to open (0 when it reused one).
    size_t NewConnections() const;
    /// True when the answer came over HTTP/2 (or later).
    bool Multiplexed() const;

private:
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static int OnProgress(void* self, curl_off_t, curl_off_t downloaded, curl_off_t,
                          curl_off_t uploaded);
    static int OnConnected(void* self, char*, char*, int, int);

    void SetOptions(const HttpRequest& request, CURLSH* share);
    void SetTls();
    void SetProxy();
    long InfoLong(CURLINFO info) const;
    /// True when the body of a finished answer ended with the connection.
    bool BodyEndedByClose() const;

    CURL* handle_;
    CURLM* multi_ = nullptr;
    curl_slist* headers_ = nullptr;
    ServerAddress address_;
    TransportLimits limits_;
    ProxyChoice proxy_;
    std::string url_;
    std::vector<std::string> certificateHosts_;
    size_t bodySize_ = 0;
    AnswerText answer_;
    std::shared_ptr<const TlsConnectionState> tlsState_;
    bool tooLarge_ = false;
    bool connected_ = false;
    curl_off_t downloaded_ = 0;
    curl_off_t uploaded_ = 0;
    Clock::time_point started_;
    Clock::time_point lastActivity_;
    size_t index_;  // the request's place among the pool's, for IndexOf
    char errorText_[CURL_ERROR_SIZE] = {};
};
