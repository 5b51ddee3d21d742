/*
 * Supplies the page, the timing helpers and the accept loop for the transport benchmarks. The
 * constructor already listens, so the port is known before Start launches the thread that passes
 * connections to Serve.
 */
#include "bench/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "net/game_client.h"

std::string BenchmarkPage() {
    constexpr size_t PageBytes = 200 * 1024;
    std::string page;
    // A row is shorter than 100 bytes, so stopping 100 bytes early keeps the page just under the
    // limit.
    for (int n = 0; page.size() < PageBytes - 100; ++n)
        page += "<tr><td class=\"f" + std::to_string(n % 18) + "\">Woodcutter</td><td>Level " +
                std::to_string(n % 20) + "</td><td>" + std::to_string(n) + "</td></tr>\n";
    return page;
}

std::string ClosingAnswer(const std::string& page) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
           std::to_string(page.size()) + "\r\nConnection: close\r\n\r\n" + page;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double ClientSecondsPerRequest(const RequestContext& context, const std::string& expected,
                               int requests) {
    // Comparing each answer with the expected page falls inside the timed span and counts in the
    // result.
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < requests; ++i)
        if (FetchResourcePage(context, "sid=1") != expected) return 0;
    return SecondsSince(start) / requests;
}

double CurlSeconds(const std::string& options, const std::string& url, int count) {
    if (std::system("command -v curl >/dev/null 2>&1") != 0) return -1;
    std::string command = "curl -s " + options;
    // curl pairs each -o with one URL, so there must be as many as there are fetches.
    for (int i = 0; i < count; ++i) command += " -o /dev/null";
    for (int i = 0; i < count; ++i) command += " " + url;
    auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) return -1;
    return SecondsSince(start);
}

LoopbackServer::LoopbackServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, 64) != 0) {
        std::perror("bench server");
        std::exit(1);
    }
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
}

LoopbackServer::~LoopbackServer() {
    // By now the subclass part is gone and Serve can no longer be called, which is why subclasses
    // stop the thread first; this call then finds nothing to join.
    Stop();
    close(listener_);
}

void LoopbackServer::Start() {
    thread_ = std::thread([this] { Run(); });
}

void LoopbackServer::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void LoopbackServer::Run() {
    while (!stop_) {
        pollfd entry{listener_, POLLIN, 0};
        // The 50 ms timeout lets the loop notice stop_ when no client comes.
        if (poll(&entry, 1, 50) <= 0) continue;
        int client = accept(listener_, nullptr, nullptr);
        if (client >= 0) Serve(client);
    }
}
