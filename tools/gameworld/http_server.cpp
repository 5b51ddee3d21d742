/*
 * Runs a libmicrohttpd daemon with one thread per connection and turns its C callbacks into calls
 * of a single handler. For each request Begin creates an Exchange, Access passes every call on to
 * Receive, and End frees the Exchange however the request ended. Receive checks the headers,
 * gathers the body, calls the handler, waits out the latency and lets Send frame the answer. The
 * connection threads share the stop flag, guarded by mutex_, and the set of open sockets, guarded
 * by socketsMutex_. Start must come before any traffic, and Stop joins the threads before the
 * members they use go away.
 */
#include "http_server.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cctype>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

// Serves both as the block size given to libmicrohttpd and as the upper limit of one Read.
constexpr size_t kChunkBytes = 4096;

std::string Lower(std::string text) {
    // The cast to unsigned char matters: std::tolower is undefined for a negative char, which a
    // header byte above 127 can be.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The title carries code and reason, the heading the reason alone: 400 gives "400 Bad Request" and
// "Bad Request".
HttpResponse ErrorResponse(int status) {
    const char* reason = MHD_get_reason_phrase_for(static_cast<unsigned>(status));
    std::string title = std::to_string(status) + " " + reason;
    HttpResponse response;
    response.status = status;
    response.body = "<!DOCTYPE html>\n<html><head><title>" + title + "</title></head><body><h1>" +
                    reason + "</h1></body></html>\n";
    return response;
}

// Called once per header; MHD_YES asks for the next one. Names are lowered here because
// HttpRequest::Header compares them exactly. Repeated headers are all kept, in the order they are
// reported.
enum MHD_Result CollectHeader(void* cls, enum MHD_ValueKind, const char* key, const char* value) {
    auto* headers = static_cast<std::vector<std::pair<std::string, std::string>>*>(cls);
    if (key) headers->emplace_back(Lower(key), value ? value : "");
    return MHD_YES;
}

/// A body sent with chunked transfer coding, cut only after line ends so that
/// no marker or value is split by the framing.
struct ChunkedBody {
    std::string text;

    // libmicrohttpd calls this repeatedly, with pos as the number of bytes already delivered. An
    // empty body ends at the first call.
    static ssize_t Read(void* cls, uint64_t pos, char* buffer, size_t max) {
        const std::string& text = static_cast<ChunkedBody*>(cls)->text;
        if (pos >= text.size()) return MHD_CONTENT_READER_END_OF_STREAM;
        size_t start = static_cast<size_t>(pos);
        size_t length = std::min({max, kChunkBytes, text.size() - start});
        // Only a piece that is not the last is shortened. With 10000 bytes, max 4096 and the last
        // line end of the window at 4000, the piece is 4001 bytes long and the next call starts at
        // 4001. A window without a line end goes out whole, since a length of 0 would bring the
        // body no further.
        if (start + length < text.size()) {
            size_t lf = text.rfind('\n', start + length - 1);
            if (lf != std::string::npos && lf >= start) length = lf + 1 - start;
        }
        std::memcpy(buffer, text.data() + start, length);
        return static_cast<ssize_t>(length);
    }
    // Runs when the response's last reference is dropped, which may be well after Send has
    // returned.
    static void Free(void* cls) { delete static_cast<ChunkedBody*>(cls); }
};

/// True when the request carries Content-Length twice with different values,
/// which libmicrohttpd lets through: the body's end would be ambiguous.
bool ConflictingLengths(MHD_Connection* connection) {
    std::vector<std::pair<std::string, std::string>> headers;
    MHD_get_connection_values(connection, MHD_HEADER_KIND, &CollectHeader, &headers);
    const std::string* first = nullptr;
    // Comparing with the previous value is enough, since all before it were equal. The texts are
    // compared, not the numbers, so "5" and "05" conflict while a plain repeat passes.
    for (const auto& header : headers) {
        if (header.first != "content-length") continue;
        if (first && *first != header.second) return true;
        first = &header.second;
    }
    return false;
}

/// Content-Length as sent, or 0 when there is none (libmicrohttpd has already
/// refused a malformed one).
unsigned long long DeclaredLength(MHD_Connection* connection) {
    const char* value =
        MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
    // A chunked upload has no such header and gives 0, so it passes the first size check and is
    // measured in Receive instead.
    return value ? std::strtoull(value, nullptr, 10) : 0;
}

}  // namespace

/// One request while it is read and answered.
struct HttpServer::Exchange {
    // Taken from the URI callback, because the url that Access receives has its query split off
    // and its escapes decoded.
    std::string target;
    bool started = false;
    bool tooLarge = false;
    std::string body;
};

struct HttpServer::Callbacks {
    // The returned pointer becomes the request's state, handed to every later Access call and at
    // last to End, which owns its deletion.
    static void* Begin(void*, const char* uri, MHD_Connection*) {
        auto* exchange = new Exchange;
        exchange->target = uri ? uri : "";
        return exchange;
    }

    static enum MHD_Result Access(void* cls, MHD_Connection* connection, const char* url,
                                  const char* method, const char* version, const char* data,
                                  size_t* size, void** state) {
        // Normally Begin has already filled the state; this covers a null one, so that Receive can
        // count on an Exchange.
        if (!*state) *state = Begin(nullptr, url, connection);
        auto* server = static_cast<HttpServer*>(cls);
        // MHD_NO makes libmicrohttpd close the connection without an answer.
        return server->Receive(*static_cast<Exchange*>(*state), connection, method, version, data,
                               size)
                   ? MHD_YES
                   : MHD_NO;
    }

    // Called for broken and timed-out requests as well as finished ones, so an Exchange does not
    // outlive its request.
    static void End(void*, MHD_Connection*, void** state, enum MHD_RequestTerminationCode) {
        delete static_cast<Exchange*>(*state);
        *state = nullptr;
    }

    static void Notify(void* cls, MHD_Connection* connection, void**,
                       enum MHD_ConnectionNotificationCode code) {
        auto* server = static_cast<HttpServer*>(cls);
        const MHD_ConnectionInfo* info =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        if (!info) return;
        // Runs on library threads, so the set is touched only under the lock that DropConnections
        // holds too.
        std::lock_guard<std::mutex> lock(server->socketsMutex_);
        if (code == MHD_CONNECTION_NOTIFY_STARTED)
            server->sockets_.insert(info->connect_fd);
        else
            server->sockets_.erase(info->connect_fd);
    }

    static void Log(void*, const char* format, va_list arguments) {
        // A longer message is cut to 511 characters. Line ends are stripped because the output
        // below adds its own.
        char text[512];
        std::vsnprintf(text, sizeof text, format, arguments);
        std::string line = text;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        std::fprintf(stderr, "quorvel-gameworld: %s\n", line.c_str());
    }
};

std::string HttpRequest::Header(const std::string& name) const {
    for (const auto& header : headers)
        if (header.first == name) return header.second;
    return "";
}

// Tells a header sent with an empty value from one that is missing; Header returns "" for both.
bool HttpRequest::HasHeader(const std::string& name) const {
    for (const auto& header : headers)
        if (header.first == name) return true;
    return false;
}

// Only stores its arguments; no port is opened until Start.
HttpServer::HttpServer(HttpServerOptions options, HttpHandler handler)
    : options_(std::move(options)), handler_(std::move(handler)) {}

// The daemon must be down before the members go, since connection threads use the handler, the
// mutexes and the socket set.
HttpServer::~HttpServer() { Stop(); }

uint16_t HttpServer::Start() {
    // The certificate alone decides between HTTPS and HTTP.
    bool tls = !options_.tlsCertificate.empty();
    if (tls && MHD_is_feature_supported(MHD_FEATURE_TLS) != MHD_YES)
        throw std::runtime_error("this libmicrohttpd cannot serve HTTPS");
    sockaddr_in address{};
    sockaddr_in6 address6{};
    address.sin_family = AF_INET;
    address.sin_port = htons(options_.port);
    address6.sin6_family = AF_INET6;
    address6.sin6_port = htons(options_.port);
    const bool ipv6 = inet_pton(AF_INET6, options_.bindAddress.c_str(), &address6.sin6_addr) == 1;
    if (!ipv6 && inet_pton(AF_INET, options_.bindAddress.c_str(), &address.sin_addr) != 1)
        throw std::runtime_error("cannot listen on " + options_.bindAddress + ": no address");
    // The logger comes first so that complaints about the options after it already reach it. The
    // address structures are locals, which suffices because the socket is bound before
    // MHD_start_daemon returns.
    std::vector<MHD_OptionItem> items = {
        {MHD_OPTION_EXTERNAL_LOGGER, reinterpret_cast<intptr_t>(&Callbacks::Log), this},
        {MHD_OPTION_SOCK_ADDR, 0,
         ipv6 ? static_cast<void*>(&address6) : static_cast<void*>(&address)},
        {MHD_OPTION_CONNECTION_LIMIT, static_cast<intptr_t>(options_.maxConnections), nullptr},
        {MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<intptr_t>(options_.connectionMemory),
         nullptr},
        {MHD_OPTION_CONNECTION_TIMEOUT, static_cast<intptr_t>(options_.timeoutSeconds), nullptr},
        {MHD_OPTION_URI_LOG_CALLBACK, reinterpret_cast<intptr_t>(&Callbacks::Begin), this},
        {MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(&Callbacks::End), this},
        {MHD_OPTION_NOTIFY_CONNECTION, reinterpret_cast<intptr_t>(&Callbacks::Notify), this},
    };
    if (tls) {
        // These are pointers into options_, which lives as long as the daemon does.
        items.push_back(
            {MHD_OPTION_HTTPS_MEM_CERT, 0, const_cast<char*>(options_.tlsCertificate.c_str())});
        items.push_back({MHD_OPTION_HTTPS_MEM_KEY, 0, const_cast<char*>(options_.tlsKey.c_str())});
    }
    // Marks the end of the array, so every optional item has to be added before it.
    items.push_back({MHD_OPTION_END, 0, nullptr});
    // A thread per connection is what allows the handler and Wait to block without delaying other
    // clients.
    unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_THREAD_PER_CONNECTION |
                     MHD_USE_AUTO | MHD_USE_ERROR_LOG | (tls ? MHD_USE_TLS : 0) |
                     (ipv6 ? MHD_USE_IPv6 : 0);
    daemon_ = MHD_start_daemon(flags, options_.port, nullptr, nullptr, &Callbacks::Access, this,
                               MHD_OPTION_ARRAY, items.data(), MHD_OPTION_END);
    if (!daemon_)
        throw std::runtime_error("cannot serve on " +
                                 (ipv6 ? "[" + options_.bindAddress + "]" : options_.bindAddress) +
                                 ":" + std::to_string(options_.port));
    // With port 0 the system has picked the port, so the bound one is asked for; the configured
    // number is only the fallback.
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
    return info ? info->port : options_.port;
}

// May be called twice, as by hand and then by the destructor: the second call finds no daemon.
void HttpServer::Stop() {
    {
        // Setting the flag under the mutex keeps a thread that is just about to sleep in Wait from
        // missing the wake-up. The lock is released before the daemon is stopped, because the
        // threads being joined need it to leave Wait.
        std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
    }
    stopping_.notify_all();  // ends every answer's wait at once
    if (daemon_) MHD_stop_daemon(daemon_);
    daemon_ = nullptr;
}

size_t HttpServer::DropConnections() {
    // The library tells of a closed connection before it closes the socket, and
    // the telling waits for this lock: no reused number is shut down.
    std::lock_guard<std::mutex> lock(socketsMutex_);
    // Shuts down but does not close: the descriptors belong to libmicrohttpd, whose threads notice
    // the end, close them and have Notify take them out of the set.
    for (int socket : sockets_) shutdown(socket, SHUT_RDWR);
    return sockets_.size();
}

// Called several times for one request: first with the headers alone, then once per piece of body,
// and finally with size 0 when the body is complete. Returning true without queueing an answer
// asks for the next call.
bool HttpServer::Receive(Exchange& exchange, MHD_Connection* connection, const char* method,
                         const char* version, const char* data, size_t* size) {
    HttpRequest request;
    request.method = method;
    request.version = version;
    if (!exchange.started) {
        // Both checks run before any body is read, so a request that declares too much is refused
        // without taking in its upload.
        exchange.started = true;
        if (ConflictingLengths(connection))
            return Refuse(connection, request, MHD_HTTP_BAD_REQUEST);
        if (DeclaredLength(connection) > options_.maxBodyBytes)
            return Refuse(connection, request, MHD_HTTP_CONTENT_TOO_LARGE);
        return true;
    }
    // Setting the size to 0 reports the piece as consumed. With a limit of 65536 and 65000 bytes
    // gathered, a piece of 1000 sets tooLarge; later pieces are then taken and thrown away,
    // because libmicrohttpd accepts no answer in the middle of an upload.
    if (*size != 0) {
        // A chunked upload has no declared length: it is measured as it comes.
        if (exchange.body.size() + *size > options_.maxBodyBytes) exchange.tooLarge = true;
        if (!exchange.tooLarge) exchange.body.append(data, *size);
        *size = 0;
        return true;
    }
    if (exchange.tooLarge) return Refuse(connection, request, MHD_HTTP_CONTENT_TOO_LARGE);
    if (exchange.target.empty() || exchange.target[0] != '/')
        return Refuse(connection, request, MHD_HTTP_BAD_REQUEST);
    request.target = exchange.target;
    // "/build.php?id=3" becomes path "/build.php" and query "id=3". Neither is percent-decoded
    // here.
    size_t question = request.target.find('?');
    request.path = request.target.substr(0, question);
    request.query = question == std::string::npos ? "" : request.target.substr(question + 1);
    MHD_get_connection_values(connection, MHD_HEADER_KIND, &CollectHeader, &request.headers);
    request.body = std::move(exchange.body);
    // Counts only requests that got past the checks above. DropConnectionsAfter(2) plans 3 ticks,
    // so the third request cuts the connections before it is handled. The handler still runs for
    // it and its effects stay, though the answer no longer reaches the client.
    if (dropAt_.Tick()) DropConnections();
    HttpResponse response;
    // An exception must not travel through the C library's frames, so any of them becomes a 500
    // page.
    try {
        response = handler_(request);
    } catch (...) {
        response = ErrorResponse(MHD_HTTP_INTERNAL_SERVER_ERROR);
    }
    // The delay follows the handler, so the page shows the state from before the wait. Refusals
    // skip it.
    Wait();
    return Send(connection, request, response, options_.mode == ConnectionMode::kClose);
}

// Always closes, since part of the refused request may still be unread and would otherwise be
// taken for the next one. Send needs only the method and version, which are set even at the
// earliest refusal.
bool HttpServer::Refuse(MHD_Connection* connection, const HttpRequest& request, int status) {
    return Send(connection, request, ErrorResponse(status), true);
}

void HttpServer::Wait() {
    if (options_.latencyMs == 0) return;
    std::unique_lock<std::mutex> lock(mutex_);
    // The mutex is released while waiting, so many answers can wait side by side. The predicate
    // handles early wake-ups and ends the wait at once when the server has already stopped.
    stopping_.wait_for(lock, std::chrono::milliseconds(options_.latencyMs),
                       [this] { return stopped_; });
}

// Chunked framing is used only for HTTP/1.1, as HTTP/1.0 clients do not know it; they get a length
// even in chunked mode.
bool HttpServer::Send(MHD_Connection* connection, const HttpRequest& request,
                      const HttpResponse& response, bool close) {
    // A HEAD answer from a callback would still get the last-chunk line, so
    // HEAD is always answered with a length.
    bool chunked = options_.mode == ConnectionMode::kChunked &&
                   request.version == MHD_HTTP_VERSION_1_1 &&
                   request.method != MHD_HTTP_METHOD_HEAD;
    MHD_Response* answer = nullptr;
    if (chunked) {
        // The body is copied to the heap because Read runs after Send has returned. The response
        // then owns it and releases it through Free; only if no response was created must it be
        // deleted here.
        auto* body = new ChunkedBody{response.body};
        answer = MHD_create_response_from_callback(MHD_SIZE_UNKNOWN, kChunkBytes,
                                                   &ChunkedBody::Read, body, &ChunkedBody::Free);
        if (!answer) delete body;
    } else {
        // The copy is needed because the caller's response is a local that may be gone before the
        // bytes are sent.
        answer = MHD_create_response_from_buffer(
            response.body.size(), const_cast<char*>(response.body.data()), MHD_RESPMEM_MUST_COPY);
    }
    if (!answer) return false;
    MHD_add_response_header(answer, MHD_HTTP_HEADER_SERVER, "quorvel-gameworld");
    MHD_add_response_header(answer, MHD_HTTP_HEADER_CONTENT_TYPE, response.contentType.c_str());
    for (const auto& header : response.headers)
        MHD_add_response_header(answer, header.first.c_str(), header.second.c_str());
    // An answer that leaves the connection open says so in a header of its own, which
    // libmicrohttpd adds on this flag.
    if (close)
        MHD_add_response_header(answer, MHD_HTTP_HEADER_CONNECTION, "close");
    else
        MHD_set_response_options(answer, MHD_RF_SEND_KEEP_ALIVE_HEADER, MHD_RO_END);
    enum MHD_Result queued =
        MHD_queue_response(connection, static_cast<unsigned>(response.status), answer);
    // Gives up only this function's reference; a queued response stays alive until it is sent. It
    // has to happen after a failed queueing too, or the response would leak.
    MHD_destroy_response(answer);
    return queued == MHD_YES;
}
