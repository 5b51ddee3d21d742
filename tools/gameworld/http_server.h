#pragma once
// A small HTTP/1.1 server on the loopback interface. It accepts request lines
// that end in LF alone as well as CR LF, since the bot sends both.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct HttpRequest {
    std::string method;
    std::string target;   ///< path and query as sent
    std::string path;     ///< target up to '?'
    std::string query;    ///< target after '?', empty when there is none
    std::string version;  ///< "HTTP/1.1"
    std::vector<std::pair<std::string, std::string>> headers;  ///< names in lower case
    std::string body;

    /// Value of the first header with this lower-case name, or "".
    std::string Header(const std::string& name) const;
    bool HasHeader(const std::string& name) const;
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "text/html; charset=UTF-8";
    std::vector<std::pair<std::string, std::string>> headers;  ///< extra headers
    std::string body;
};

/// How answers are framed on the connection.
enum class ConnectionMode { kClose, kKeepAlive, kChunked };

struct HttpServerOptions {
    uint16_t port = 0;  ///< 0 picks a free port
    ConnectionMode mode = ConnectionMode::kClose;
    int readTimeoutMs = 10000;  ///< idle limit while waiting for request bytes
    size_t maxHeaderBytes = 16 * 1024;
    size_t maxBodyBytes = 64 * 1024;
    int maxConnections = 64;
};

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

/// Listens on 127.0.0.1 and answers every request with the handler, one
/// thread per connection.
class HttpServer {
public:
    HttpServer(HttpServerOptions options, HttpHandler handler);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    /// Binds and listens; returns the port. Throws std::runtime_error.
    uint16_t Listen();
    /// Accepts connections until stopFd becomes readable; then closes every
    /// open connection and waits for their threads.
    void Run(int stopFd);

private:
    void ServeConnection(int fd);
    void Register(int fd);
    void Unregister(int fd);

    HttpServerOptions options_;
    HttpHandler handler_;
    int listenFd_ = -1;
    std::mutex mutex_;
    std::set<int> open_;
    std::atomic<int> active_{0};
};

/// Reason phrase of a status code.
std::string StatusReason(int status);
