// Login and Resources against a far game world, the program beside curl. A
// relay of our own holds every block for half of a 100 ms round trip in each
// direction (and a new connection's first block one round trip more), so TCP
// and TLS handshakes cost what they cost on a real line. Three servers: the
// local world over plain HTTP (keep-alive), the world's own HTTPS, and nginx
// with HTTPS and HTTP/2 in front of the world. The program logs in on a fresh
// pool (three requests) and then reads Resources (19 pages) on the warm one,
// as the Resources window does: the resource page, when the window is drawn
// (first paint), then the build pages, each cost filled in as its page comes
// (complete at the last). The flows' own callbacks mark the two moments, as no
// window can be timed without a display; the drawing itself is not counted.
// curl fetches the same requests in one run (login: three in a row; Resources:
// -Z --parallel-max 6, with and without --parallel-immediate, the faster kept).
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/delay_relay.h"
#include "bench/loopback_server.h"
#include "net/login_exchange.h"
#include "session/flows.h"
#include "support/game_world_process.h"
#include "support/test_certificates.h"
#include "support/web_server_process.h"

namespace {
constexpr int RoundTripMs = 100;
constexpr int Rounds = 5;
const char* const kUser = "alice";
const char* const kPassword = "s3cret pass&word";

struct Server {
    std::string name;
    uint16_t port;  ///< where the relay forwards to
    bool tls;
    /// Round trips the program must wait at least (warm pool) for Resources.
    int resourcesFloor;
};

struct Times {
    double login = -1;
    double firstPaint = -1;  ///< the resource page read: the window opens
    double resources = -1;   ///< the last build page read: every cost is in
};

/// Marks when the last field's details came.
class LastFieldClock : public ResourcesObserver {
public:
    void PageRead(const Village&) override {}
    void FieldRead(size_t, const ResourceField&) override {
        last = std::chrono::steady_clock::now();
    }
    std::chrono::steady_clock::time_point last;
};

/// The session's cookie pair, the field queries and the login body, read once without the relay.
struct Session {
    std::string cookie;
    std::string playerId;
    std::string loginBody;
    std::vector<std::string> queries;
};

bool ReadSession(const RequestContext& context, Session& session) {
    NoProgress progress;
    const auto login = RunLoginFlow(context, kUser, kPassword, Account(), progress);
    if (!login.Succeeded()) return false;
    const std::string cookie = login.value.sessionCookie;
    session.cookie = cookie.substr(0, cookie.find(';'));
    session.playerId = login.value.account.playerId;
    session.loginBody = BuildLoginBody(FetchLoginFormFields(context), kUser, kPassword);
    const auto resources = RunResourcesFlow(context, cookie, Village(), progress);
    if (!resources.Succeeded()) return false;
    for (const ResourceField& field : resources.value.fields)
        session.queries.push_back(field.fieldQuery);
    return true;
}

Times TimeProgram(const Server& server, uint16_t relayPort) {
    RequestContext context;  // a fresh pool: the login opens its connection
    context.server.address = {"127.0.0.1", relayPort, server.tls};
    NoProgress progress;
    Times times;
    auto start = std::chrono::steady_clock::now();
    const auto login = RunLoginFlow(context, kUser, kPassword, Account(), progress);
    if (!login.Succeeded()) {
        std::fprintf(stderr, "bench_far_world: %s\n", login.failure.detail.c_str());
        return times;
    }
    times.login = SecondsSince(start);
    start = std::chrono::steady_clock::now();
    const std::string& cookie = login.value.sessionCookie;
    const auto page = RunResourcePageFlow(context, cookie, Village());
    if (!page.Succeeded()) {
        std::fprintf(stderr, "bench_far_world: %s\n", page.failure.detail.c_str());
        return times;
    }
    times.firstPaint = SecondsSince(start);
    LastFieldClock clock;
    const auto details = RunFieldDetailsFlow(context, cookie, page.value, clock);
    if (!details.Succeeded()) {
        std::fprintf(stderr, "bench_far_world: %s\n", details.failure.detail.c_str());
        return times;
    }
    times.resources = std::chrono::duration<double>(clock.last - start).count();
    return times;
}

double RunCurl(const std::string& arguments) {
    const std::string command = "curl -s --no-progress-meter -f " + arguments + " 2>/dev/null";
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) return -1;
    return SecondsSince(start);
}

Times TimeCurl(const Server& server, uint16_t relayPort, const Session& session,
               const std::string& caFile) {
    const std::string base =
        std::string(server.tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(relayPort);
    const std::string trust = server.tls ? "--cacert '" + caFile + "' " : "";
    Times times;
    times.login =
        RunCurl(trust + "-o /dev/null '" + base + "/dorf1.php' --next " + trust +
                "-o /dev/null --data-raw '" + session.loginBody + "' '" + base +
                "/dorf1.php' --next " + trust + "-o /dev/null -H 'Cookie: " + session.cookie +
                "' '" + base + "/spieler.php?uid=" + session.playerId + "'");
    std::string pages =
        trust + "-H 'Cookie: " + session.cookie + "' -o /dev/null '" + base + "/dorf1.php'";
    for (const std::string& query : session.queries)
        pages += " -o /dev/null '" + base + "/build.php?" + query + "'";
    const double immediate = RunCurl("-Z --parallel-max 6 --parallel-immediate " + pages);
    const double waiting = RunCurl("-Z --parallel-max 6 " + pages);
    times.resources = immediate < 0 ? waiting
                      : waiting < 0 ? immediate
                                    : std::min(immediate, waiting);
    return times;
}

void Measure(const Server& server, const std::string& caFile) {
    RequestContext direct;
    direct.server.address = {"127.0.0.1", server.port, server.tls};
    Session session;
    if (!ReadSession(direct, session)) {
        std::printf("%s: the session could not be read\n", server.name.c_str());
        return;
    }
    DelayRelay relay(server.port, RoundTripMs);
    std::vector<double> loginOurs, loginCurl, paintOurs, pagesOurs, pagesCurl;
    for (int round = 0; round < Rounds; ++round) {
        const Times ours = TimeProgram(server, relay.Port());
        const Times curl = TimeCurl(server, relay.Port(), session, caFile);
        if (ours.login < 0 || ours.firstPaint < 0 || ours.resources < 0) return;
        loginOurs.push_back(ours.login);
        paintOurs.push_back(ours.firstPaint);
        pagesOurs.push_back(ours.resources);
        if (curl.login >= 0) loginCurl.push_back(curl.login);
        if (curl.resources >= 0) pagesCurl.push_back(curl.resources);
    }
    const double floor = server.resourcesFloor * RoundTripMs / 1000.0;
    std::printf("%s\n", server.name.c_str());
    if (loginCurl.empty() || pagesCurl.empty()) {
        std::printf(
            "  login %.3f s, Resources first paint %.3f s, complete %.3f s (floor %.2f s); curl "
            "not available\n",
            Median(loginOurs), Median(paintOurs), Median(pagesOurs), floor);
        return;
    }
    std::printf("  login:     program %.3f s, curl %.3f s, %.2fx\n", Median(loginOurs),
                Median(loginCurl), Median(loginOurs) / Median(loginCurl));
    std::printf(
        "  Resources first paint: %.3f s (target one round trip and drawing, at most 0.30 s)\n",
        Median(paintOurs));
    std::printf(
        "  Resources complete:    program %.3f s, curl %.3f s, %.2fx; floor %d round "
        "trips = %.2f s, program at %.2fx of it (target at most 1.10x)\n",
        Median(pagesOurs), Median(pagesCurl), Median(pagesOurs) / Median(pagesCurl),
        server.resourcesFloor, floor, Median(pagesOurs) / floor);
}
}  // namespace

int main() {
    // Line by line: the servers started below inherit no half-written output.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    try {
        const TestCertificates certificates = MakeTestCertificates();
        setenv("SSL_CERT_FILE", certificates.caFile.c_str(), 1);
        GameWorldProcess plain(GameWorldFile("small.json"), {"--frozen", "--keep-alive"});
        GameWorldProcess secure(GameWorldFile("small.json"),
                                {"--frozen", "--keep-alive", "--tls-cert", certificates.certFile,
                                 "--tls-key", certificates.keyFile});
        std::printf(
            "relay: %d ms round trip, a new connection one round trip more; median of %d "
            "rounds\n",
            RoundTripMs, Rounds);
        // Warm pool: the resource page, then the build pages on six connections
        // (HTTP/1.1: five of them new, three pages each) or on the one (HTTP/2).
        Measure({"local world, plain HTTP, keep-alive", plain.port(), false, 1 + 1 + 3},
                certificates.caFile);
        Measure({"local world, its own HTTPS", secure.port(), true, 1 + 2 + 3},
                certificates.caFile);
        if (WebServerBinary(WebServerKind::Nginx).empty()) {
            std::printf("nginx: not installed\n");
        } else {
            WebServerProcess nginx(WebServerKind::Nginx, plain.port(), certificates.certFile,
                                   certificates.keyFile, true);
            Measure({"nginx, HTTPS with HTTP/2, in front of the world", nginx.port(), true, 1 + 1},
                    certificates.caFile);
        }
        RemoveTestCertificates(certificates);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_far_world: %s\n", error.what());
        return 1;
    }
    return 0;
}
