#include "http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

enum class ReadStatus { kOk, kClosed, kTooLong };

/// Buffered reads from one connection, each wait bounded by the read time-out.
class ConnectionReader {
public:
    ConnectionReader(int fd, int timeoutMs) : fd_(fd), timeoutMs_(timeoutMs) {}

    /// One line without its LF and without a CR before the LF.
    ReadStatus ReadLine(std::string& line, size_t maxBytes) {
        for (;;) {
            size_t lf = buffer_.find('\n', pos_);
            if (lf != std::string::npos) {
                if (lf - pos_ > maxBytes) return ReadStatus::kTooLong;
                line.assign(buffer_, pos_, lf - pos_);
                if (!line.empty() && line.back() == '\r') line.pop_back();
                pos_ = lf + 1;
                return ReadStatus::kOk;
            }
            if (buffer_.size() - pos_ > maxBytes) return ReadStatus::kTooLong;
            if (!Fill()) return ReadStatus::kClosed;
        }
    }

    /// Exactly n bytes.
    ReadStatus ReadBytes(std::string& out, size_t n) {
        while (buffer_.size() - pos_ < n)
            if (!Fill()) return ReadStatus::kClosed;
        out.assign(buffer_, pos_, n);
        pos_ += n;
        return ReadStatus::kOk;
    }

private:
    bool Fill() {
        if (pos_ > 0) {
            buffer_.erase(0, pos_);
            pos_ = 0;
        }
        pollfd p{fd_, POLLIN, 0};
        int ready = poll(&p, 1, timeoutMs_);
        if (ready <= 0) return false;
        char chunk[4096];
        ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        buffer_.append(chunk, static_cast<size_t>(n));
        return true;
    }

    int fd_;
    int timeoutMs_;
    std::string buffer_;
    size_t pos_ = 0;
};

/// Outcome of reading one request: 0 when it is complete, else the status to answer.
struct RequestRead {
    bool closed = false;  ///< the peer went away or fell silent: answer nothing
    int errorStatus = 0;
};

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string TrimBlanks(const std::string& text) {
    size_t a = text.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    size_t b = text.find_last_not_of(" \t");
    return text.substr(a, b - a + 1);
}

bool IsToken(const std::string& text) {
    if (text.empty()) return false;
    for (unsigned char c : text)
        if (c <= 32 || c >= 127 || std::strchr("()<>@,;:\\\"/[]?={}", c)) return false;
    return true;
}

int ParseRequestLine(const std::string& line, HttpRequest& request) {
    size_t first = line.find(' ');
    size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
    if (second == std::string::npos || line.find(' ', second + 1) != std::string::npos) return 400;
    request.method = line.substr(0, first);
    request.target = line.substr(first + 1, second - first - 1);
    request.version = line.substr(second + 1);
    if (!IsToken(request.method) || request.target.empty() || request.target[0] != '/') return 400;
    for (unsigned char c : request.target)
        if (c <= 32 || c == 127) return 400;
    if (request.version.compare(0, 5, "HTTP/") != 0) return 400;
    if (request.version != "HTTP/1.1" && request.version != "HTTP/1.0") return 505;
    size_t question = request.target.find('?');
    request.path = request.target.substr(0, question);
    request.query = question == std::string::npos ? "" : request.target.substr(question + 1);
    return 0;
}

int ParseHeaderLine(const std::string& line, HttpRequest& request) {
    size_t colon = line.find(':');
    if (colon == std::string::npos) return 400;
    std::string name = line.substr(0, colon);
    if (!IsToken(name)) return 400;  // also refuses folded continuation lines
    request.headers.emplace_back(Lower(name), TrimBlanks(line.substr(colon + 1)));
    return 0;
}

/// Content-Length as a number; -1 when it is not plain digits or the copies differ.
long long ContentLength(const HttpRequest& request) {
    long long length = 0;
    bool seen = false;
    for (const auto& header : request.headers) {
        if (header.first != "content-length") continue;
        const std::string& value = header.second;
        if (value.empty() || value.size() > 12 ||
            value.find_first_not_of("0123456789") != std::string::npos)
            return -1;
        long long number = std::stoll(value);
        if (seen && number != length) return -1;
        length = number;
        seen = true;
    }
    return length;
}

RequestRead ReadRequest(ConnectionReader& reader, const HttpServerOptions& options,
                        HttpRequest& request) {
    RequestRead result;
    std::string line;
    size_t budget = options.maxHeaderBytes;
    // A client may send stray line ends between requests (after a POST body).
    for (int blank = 0;; ++blank) {
        ReadStatus status = reader.ReadLine(line, budget);
        if (status == ReadStatus::kClosed) return result.closed = true, result;
        if (status == ReadStatus::kTooLong) return result.errorStatus = 414, result;
        if (!line.empty()) break;
        if (blank >= 4) return result.errorStatus = 400, result;
    }
    budget -= std::min(budget, line.size());
    if ((result.errorStatus = ParseRequestLine(line, request)) != 0) return result;
    for (;;) {
        ReadStatus status = reader.ReadLine(line, budget);
        if (status == ReadStatus::kClosed) return result.closed = true, result;
        if (status == ReadStatus::kTooLong) return result.errorStatus = 431, result;
        if (line.empty()) break;
        budget -= std::min(budget, line.size() + 1);
        if (budget == 0) return result.errorStatus = 431, result;
        if ((result.errorStatus = ParseHeaderLine(line, request)) != 0) return result;
    }
    if (request.HasHeader("transfer-encoding")) return result.errorStatus = 501, result;
    long long length = ContentLength(request);
    if (length < 0) return result.errorStatus = 400, result;
    if (static_cast<unsigned long long>(length) > options.maxBodyBytes)
        return result.errorStatus = 413, result;
    if (length > 0 &&
        reader.ReadBytes(request.body, static_cast<size_t>(length)) != ReadStatus::kOk)
        return result.closed = true, result;
    return result;
}

bool SendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

/// The body as chunks of whole lines, so no line is split by chunk framing.
std::string ChunkedBody(const std::string& body) {
    constexpr size_t kChunk = 4096;
    std::string out;
    size_t pos = 0;
    while (pos < body.size()) {
        size_t end = std::min(body.size(), pos + kChunk);
        if (end < body.size()) {
            size_t lf = body.rfind('\n', end - 1);
            if (lf != std::string::npos && lf >= pos) end = lf + 1;
        }
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", end - pos);
        out += size;
        out.append(body, pos, end - pos);
        out += "\r\n";
        pos = end;
    }
    out += "0\r\n\r\n";
    return out;
}

std::string HttpDate() {
    char text[64];
    time_t now = time(nullptr);
    tm utc{};
    gmtime_r(&now, &utc);
    strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
    return text;
}

std::string Serialize(const HttpResponse& response, bool keepOpen, bool chunked, bool withBody) {
    std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " +
                      StatusReason(response.status) + "\r\n";
    out += "Date: " + HttpDate() + "\r\n";
    out += "Server: quorvel-gameworld\r\n";
    out += "Content-Type: " + response.contentType + "\r\n";
    for (const auto& header : response.headers) out += header.first + ": " + header.second + "\r\n";
    if (chunked)
        out += "Transfer-Encoding: chunked\r\n";
    else
        out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    out += keepOpen ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    out += "\r\n";
    if (withBody) out += chunked ? ChunkedBody(response.body) : response.body;
    return out;
}

HttpResponse ErrorResponse(int status) {
    HttpResponse response;
    response.status = status;
    response.body = "<!DOCTYPE html>\n<html><head><title>" + std::to_string(status) + " " +
                    StatusReason(status) + "</title></head><body><h1>" + StatusReason(status) +
                    "</h1></body></html>\n";
    return response;
}

bool WantsClose(const HttpRequest& request) {
    std::string connection = Lower(request.Header("connection"));
    if (connection.find("close") != std::string::npos) return true;
    return request.version == "HTTP/1.0" && connection.find("keep-alive") == std::string::npos;
}

/// Ends our side, then reads what the client still sends, so that closing
/// does not reset the connection while the client reads the answer.
void LingeringClose(int fd) {
    shutdown(fd, SHUT_WR);
    char sink[4096];
    size_t drained = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (drained < 256 * 1024 && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) continue;
        ssize_t n = recv(fd, sink, sizeof sink, 0);
        if (n <= 0) break;
        drained += static_cast<size_t>(n);
    }
    close(fd);
}

}  // namespace

std::string HttpRequest::Header(const std::string& name) const {
    for (const auto& header : headers)
        if (header.first == name) return header.second;
    return "";
}

bool HttpRequest::HasHeader(const std::string& name) const {
    for (const auto& header : headers)
        if (header.first == name) return true;
    return false;
}

std::string StatusReason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 413:
            return "Payload Too Large";
        case 414:
            return "URI Too Long";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 503:
            return "Service Unavailable";
        case 505:
            return "HTTP Version Not Supported";
        default:
            return "Unknown";
    }
}

HttpServer::HttpServer(HttpServerOptions options, HttpHandler handler)
    : options_(options), handler_(std::move(handler)) {}

HttpServer::~HttpServer() {
    if (listenFd_ >= 0) close(listenFd_);
}

uint16_t HttpServer::Listen() {
    listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    int on = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(options_.port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listenFd_, 64) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(options_.port) +
                                 ": " + std::strerror(errno));
    socklen_t length = sizeof address;
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

void HttpServer::Run(int stopFd) {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {stopFd, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[1].revents) break;
        if (!(fds[0].revents & POLLIN)) continue;
        int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            // Out of descriptors: wait for connections to end instead of spinning.
            if (errno == EMFILE || errno == ENFILE)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        if (active_.load() >= options_.maxConnections) {
            SendAll(fd, Serialize(ErrorResponse(503), false, false, true));
            close(fd);
            continue;
        }
        Register(fd);
        std::thread([this, fd] { ServeConnection(fd); }).detach();
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (int fd : open_) shutdown(fd, SHUT_RDWR);  // wakes the connection threads
    }
    for (int i = 0; i < 300 && active_.load() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void HttpServer::Register(int fd) {
    std::lock_guard<std::mutex> lock(mutex_);
    open_.insert(fd);
    ++active_;
}

void HttpServer::Unregister(int fd) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        open_.erase(fd);
    }
    LingeringClose(fd);
    --active_;
}

void HttpServer::ServeConnection(int fd) {
    timeval sendLimit{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
    ConnectionReader reader(fd, options_.readTimeoutMs);
    bool keepOpen = true;
    while (keepOpen) {
        HttpRequest request;
        RequestRead read = ReadRequest(reader, options_, request);
        if (read.closed) break;
        if (read.errorStatus != 0) {
            SendAll(fd, Serialize(ErrorResponse(read.errorStatus), false, false, true));
            break;
        }
        HttpResponse response;
        try {
            response = handler_(request);
        } catch (...) {
            response = ErrorResponse(500);
        }
        keepOpen = options_.mode != ConnectionMode::kClose && !WantsClose(request);
        bool chunked = options_.mode == ConnectionMode::kChunked && request.version == "HTTP/1.1";
        if (!SendAll(fd, Serialize(response, keepOpen, chunked, request.method != "HEAD"))) break;
    }
    Unregister(fd);
}
