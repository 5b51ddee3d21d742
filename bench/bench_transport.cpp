// Transport speed: fetches a 200 KB page from an in-process loopback server 200
// times with the program's own client, then 200 times with curl against the same
// server (in rounds that alternate), and prints the time per request of both.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/loopback_server.h"
#include "net/game_client.h"
#include "net/server_address.h"

namespace {
constexpr int Requests = 200;
constexpr int Rounds = 5;

/// A loopback server that sends the same page to every request and then closes.
class PageServer : public LoopbackServer {
public:
    explicit PageServer(const std::string& page) : answer_(ClosingAnswer(page)) { Start(); }
    ~PageServer() override { Stop(); }
    const std::string& Answer() const { return answer_; }

private:
    void Serve(int client) override {
        std::string request;
        char block[4096];
        while (request.find("\n\n") == std::string::npos &&
               request.find("\r\n\r\n") == std::string::npos) {
            ssize_t got = recv(client, block, sizeof block, 0);
            if (got <= 0) break;
            request.append(block, static_cast<size_t>(got));
        }
        for (size_t sent = 0; sent < answer_.size();) {
            ssize_t put = send(client, answer_.data() + sent, answer_.size() - sent, MSG_NOSIGNAL);
            if (put <= 0) break;
            sent += static_cast<size_t>(put);
        }
        // An orderly close: the client reads to the end before the connection goes.
        shutdown(client, SHUT_WR);
        while (recv(client, block, sizeof block, 0) > 0) {
        }
        close(client);
    }

    std::string answer_;
};

}  // namespace

int main() {
    PageServer server(BenchmarkPage());
    RequestContext context;
    context.server.address = {"127.0.0.1", server.Port()};
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/dorf1.php";
    const bool haveCurl = CurlSeconds("", url, 5) >= 0;  // also warms up
    for (int i = 0; i < 5; ++i) FetchResourcePage(context, "sid=1");

    // Rounds alternate between the two clients so that both meet the same machine load.
    std::vector<double> ours, curl;
    for (int round = 0; round < Rounds; ++round) {
        ours.push_back(ClientSecondsPerRequest(context, server.Answer(), Requests));
        if (ours.back() == 0) {
            std::fprintf(stderr, "bench_transport: an answer differs from the page sent\n");
            return 1;
        }
        if (haveCurl) curl.push_back(CurlSeconds("", url, Requests) / Requests);
    }

    std::printf("page: %zu bytes; %d rounds of %d requests each\n", server.Answer().size(), Rounds,
                Requests);
    std::printf("client: %.3f ms per request (median round; best %.3f), %.0f requests/s\n",
                Median(ours) * 1e3, *std::min_element(ours.begin(), ours.end()) * 1e3,
                1 / Median(ours));
    if (!haveCurl) {
        std::printf("curl: not available\n");
        return 0;
    }
    std::printf(
        "curl:   %.3f ms per request (median round; best %.3f), %.0f requests/s, "
        "one invocation per round\n",
        Median(curl) * 1e3, *std::min_element(curl.begin(), curl.end()) * 1e3, 1 / Median(curl));
    std::printf(
        "client / curl time per request: %.2f (median rounds), %.2f (best rounds)\n",
        Median(ours) / Median(curl),
        *std::min_element(ours.begin(), ours.end()) / *std::min_element(curl.begin(), curl.end()));
    return 0;
}
