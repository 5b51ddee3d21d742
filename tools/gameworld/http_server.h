#pragma once
// The world's HTTP/1.1 front, on the loopback interface by default, served by
// libmicrohttpd. Request lines may end in LF alone as well as CR LF, since the
// bot has sent both.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "countdown.h"

struct MHD_Connection;
struct MHD_Daemon;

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
    uint16_t port = 0;                      ///< 0 picks a free port
    std::string bindAddress = "127.0.0.1";  ///< numeric IPv4 or IPv6 address
    ConnectionMode mode = ConnectionMode::kClose;
    unsigned timeoutSeconds = 10;  ///< a connection silent this long is closed
    unsigned latencyMs = 0;        ///< every answer waits this long before it is sent
    size_t maxBodyBytes = 64 * 1024;
    size_t connectionMemory = 32 * 1024;  ///< request line and headers must fit in it
    unsigned maxConnections = 64;
    std::string tlsCertificate;  ///< PEM; with tlsKey, the world speaks HTTPS
    std::string tlsKey;          ///< PEM
};

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

/// Listens on the bind address (127.0.0.1 unless told otherwise) and answers every request with the
/// handler. Each connection has a thread of its own, so one answer's wait never holds up another
/// connection.
class HttpServer {
public:
    HttpServer(HttpServerOptions options, HttpHandler handler);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    /// Starts serving; returns the port. Throws std::runtime_error.
    uint16_t Start();
    /// Closes every connection and waits for their threads.
    void Stop();
    /// Shuts every open connection down, idle or in the middle of a request,
    /// as a server that drops its connections does; serving goes on. Returns how many.
    size_t DropConnections();
    /// Answers `requests` more requests, then drops every open connection as
    /// the next one arrives, that one included.
    void DropConnectionsAfter(long requests) { dropAt_.Plan(requests + 1); }

    /// libmicrohttpd's entry points; they forward to the members below.
    struct Callbacks;

private:
    struct Exchange;

    bool Receive(Exchange& exchange, MHD_Connection* connection, const char* method,
                 const char* version, const char* data, size_t* size);
    HttpResponse Answer(Exchange& exchange);
    void Wait();
    /// Answers with an error page and closes the connection.
    bool Refuse(MHD_Connection* connection, const HttpRequest& request, int status);
    bool Send(MHD_Connection* connection, const HttpRequest& request, const HttpResponse& response,
              bool close);

    HttpServerOptions options_;
    HttpHandler handler_;
    MHD_Daemon* daemon_ = nullptr;
    std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    std::mutex socketsMutex_;
    std::set<int> sockets_;  ///< the open connections' sockets
    Countdown dropAt_;
};
