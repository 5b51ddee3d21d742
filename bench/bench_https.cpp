// HTTPS speed: fetches a 200 KB page from an in-process loopback TLS server
// with the program's own client, then with curl against the same server (in
// rounds that alternate), and prints the time per request of both. Every
// request is a new connection with a full handshake on both sides: curl is
// told not to resume TLS sessions, which the program never does either.
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/loopback_server.h"
#include "net/game_client.h"
#include "net/request_context.h"
#include "net/server_address.h"

namespace {
constexpr int Requests = 100;
constexpr int Rounds = 5;

/// A throwaway self-signed certificate for localhost in a new folder; "" on failure.
std::string MakeCertificate() {
    std::string dir = (std::filesystem::temp_directory_path() / "quorvel-bench-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) return "";
    const std::string command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 1"
        " -subj /CN=localhost -addext subjectAltName=DNS:localhost,IP:127.0.0.1"
        " -keyout " +
        dir + "/key.pem -out " + dir + "/cert.pem >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return "";
    return dir;
}

/// A loopback TLS server that sends the same page to every request and then closes.
class TlsPageServer : public LoopbackServer {
public:
    TlsPageServer(const std::string& page, const std::string& dir) : answer_(ClosingAnswer(page)) {
        context_ = SSL_CTX_new(TLS_server_method());
        if (SSL_CTX_use_certificate_file(context_, (dir + "/cert.pem").c_str(), SSL_FILETYPE_PEM) !=
                1 ||
            SSL_CTX_use_PrivateKey_file(context_, (dir + "/key.pem").c_str(), SSL_FILETYPE_PEM) !=
                1) {
            std::fprintf(stderr, "bench_https: the server cannot load its certificate\n");
            std::exit(1);
        }
        SSL_CTX_set_session_cache_mode(context_, SSL_SESS_CACHE_OFF);
        SSL_CTX_set_num_tickets(context_, 0);
        Start();
    }
    ~TlsPageServer() override {
        Stop();
        SSL_CTX_free(context_);
    }
    const std::string& Answer() const { return answer_; }

private:
    void Serve(int client) override {
        SSL* ssl = SSL_new(context_);
        SSL_set_fd(ssl, client);
        if (SSL_accept(ssl) == 1) {
            std::string request;
            char block[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                int got = SSL_read(ssl, block, sizeof block);
                if (got <= 0) break;
                request.append(block, static_cast<size_t>(got));
            }
            SSL_write(ssl, answer_.data(), static_cast<int>(answer_.size()));
            SSL_shutdown(ssl);
        }
        ERR_clear_error();
        SSL_free(ssl);
        close(client);
    }

    std::string answer_;
    SSL_CTX* context_ = nullptr;
};

}  // namespace

int main() {
    const std::string dir = MakeCertificate();
    if (dir.empty()) {
        std::printf("openssl could not make a certificate; no HTTPS measurement\n");
        return 0;
    }
    const std::string caFile = dir + "/cert.pem";
    setenv("SSL_CERT_FILE", caFile.c_str(), 1);
    int status = 0;
    {
        TlsPageServer server(BenchmarkPage(), dir);
        RequestContext context;
        context.server.address = {"localhost", server.Port(), true};
        const std::string curlOptions = "--no-sessionid --cacert " + caFile;
        const std::string url = "https://localhost:" + std::to_string(server.Port()) + "/dorf1.php";
        const bool haveCurl = CurlSeconds(curlOptions, url, 5) >= 0;  // also warms up
        for (int i = 0; i < 5; ++i) FetchResourcePage(context, "sid=1");

        // Rounds alternate between the two clients so that both meet the same machine load.
        std::vector<double> ours, curl;
        for (int round = 0; round < Rounds && status == 0; ++round) {
            ours.push_back(ClientSecondsPerRequest(context, server.Answer(), Requests));
            if (ours.back() == 0) {
                std::fprintf(stderr, "bench_https: an answer differs from the page sent\n");
                status = 1;
            }
            if (haveCurl) curl.push_back(CurlSeconds(curlOptions, url, Requests) / Requests);
        }
        if (status == 0) {
            std::printf(
                "page over HTTPS: %zu bytes; %d rounds of %d requests, each a new "
                "connection with a full TLS handshake\n",
                server.Answer().size(), Rounds, Requests);
            std::printf("client: %.3f ms per request (median round; best %.3f)\n",
                        Median(ours) * 1e3, *std::min_element(ours.begin(), ours.end()) * 1e3);
            if (haveCurl) {
                std::printf(
                    "curl:   %.3f ms per request (median round; best %.3f), "
                    "one invocation per round\n",
                    Median(curl) * 1e3, *std::min_element(curl.begin(), curl.end()) * 1e3);
                std::printf(
                    "client / curl time per request: %.2f (median rounds), %.2f (best "
                    "rounds)\n",
                    Median(ours) / Median(curl),
                    *std::min_element(ours.begin(), ours.end()) /
                        *std::min_element(curl.begin(), curl.end()));
            } else {
                std::printf("curl: not available\n");
            }
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return status;
}
