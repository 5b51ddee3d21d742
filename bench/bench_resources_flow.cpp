// The Resources read against a far game server: the local game world answers
// every request after 100 ms (--latency 100). Times the flow with six
// connections and with one, beside curl fetching the same 19 pages in the
// same order with six parallel transfers, as a browser would. curl gets
// --parallel-immediate: without it, it waits to see whether the first
// connection can carry several transfers and then reads one page after another.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/loopback_server.h"
#include "session/flows.h"
#include "support/game_world_process.h"

namespace {

constexpr int LatencyMs = 100;
constexpr int Rounds = 5;
constexpr double Target = 1.3;

/// The world with the latency option, or without it when this world has none.
std::unique_ptr<GameWorldProcess> StartWorld(bool& withLatency) {
    withLatency = true;
    try {
        return std::make_unique<GameWorldProcess>(
            GameWorldFile("small.json"),
            std::vector<std::string>{"--frozen", "--latency", std::to_string(LatencyMs)});
    } catch (const std::exception&) {
        withLatency = false;
        return std::make_unique<GameWorldProcess>(GameWorldFile("small.json"),
                                                  std::vector<std::string>{"--frozen"});
    }
}

/// Seconds one Resources flow takes, or -1 when it failed.
double TimeFlow(const RequestContext& context, const std::string& cookie, int connections,
                size_t& fields) {
    RequestContext withCount = context;
    withCount.server.connections = connections;
    NoProgress progress;
    const auto start = std::chrono::steady_clock::now();
    FlowResult<Village> result = RunResourcesFlow(withCount, cookie, Village(), progress);
    const double seconds = SecondsSince(start);
    if (!result.Succeeded()) {
        std::fprintf(stderr, "bench_resources_flow: %s\n", result.failure.detail.c_str());
        return -1;
    }
    fields = result.value.fields.size();
    return seconds;
}

/// The cookie's name=value pair, as curl sends it.
std::string CookiePair(const std::string& cookie) {
    std::string pair = cookie.substr(0, cookie.find(';'));
    while (!pair.empty() && (pair.back() == '\r' || pair.back() == ' ')) pair.pop_back();
    return pair;
}

/// Seconds curl takes for the resource page and the build pages, six at a time; -1 without curl.
double TimeCurl(uint16_t port, const std::string& cookie, const std::vector<std::string>& queries) {
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    std::string command =
        "curl -s --no-progress-meter -f -Z --parallel-max 6 --parallel-immediate -H 'Cookie: " +
        CookiePair(cookie) + "'";
    command += " -o /dev/null '" + base + "/dorf1.php'";
    for (const std::string& query : queries)
        command += " -o /dev/null '" + base + "/build.php?" + query + "'";
    command += " 2>/dev/null";
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) return -1;
    return SecondsSince(start);
}

}  // namespace

int main() {
    bool withLatency = false;
    std::unique_ptr<GameWorldProcess> world;
    try {
        world = StartWorld(withLatency);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_resources_flow: no game world: %s\n", error.what());
        return 1;
    }
    RequestContext context;
    context.server.address = {"127.0.0.1", world->port()};
    NoProgress progress;
    FlowResult<LoginResult> login =
        RunLoginFlow(context, "alice", "s3cret pass&word", Account(), progress);
    if (!login.Succeeded()) {
        std::fprintf(stderr, "bench_resources_flow: login failed: %s\n",
                     login.failure.detail.c_str());
        return 1;
    }
    const std::string cookie = login.value.sessionCookie;
    FlowResult<Village> first = RunResourcesFlow(context, cookie, Village(), progress);
    if (!first.Succeeded()) {
        std::fprintf(stderr, "bench_resources_flow: %s\n", first.failure.detail.c_str());
        return 1;
    }
    std::vector<std::string> queries;
    for (const ResourceField& field : first.value.fields) queries.push_back(field.fieldQuery);
    const bool haveCurl = std::system("command -v curl >/dev/null 2>&1") == 0 &&
                          TimeCurl(world->port(), cookie, queries) >= 0;

    // Rounds alternate between the clients so that all meet the same machine load.
    std::vector<double> six, one, curl;
    size_t fields = 0;
    for (int round = 0; round < Rounds; ++round) {
        six.push_back(TimeFlow(context, cookie, 6, fields));
        if (round < 3) one.push_back(TimeFlow(context, cookie, 1, fields));
        if (haveCurl) curl.push_back(TimeCurl(world->port(), cookie, queries));
        if (six.back() < 0 || (!one.empty() && one.back() < 0)) return 1;
    }

    std::printf("world: %s; %zu fields, %zu requests per read; median of %d rounds\n",
                withLatency ? "100 ms per answer (--latency 100)"
                            : "no --latency option in this world, answers at once",
                fields, fields + 1, Rounds);
    std::printf("Resources flow, 6 connections:     %.3f s\n", Median(six));
    std::printf("Resources flow, 1 connection:      %.3f s\n", Median(one));
    if (!haveCurl) {
        std::printf("curl: not available\n");
        return 0;
    }
    const double ratio = Median(six) / Median(curl);
    std::printf("curl -Z --parallel-max 6, 19 pages: %.3f s\n", Median(curl));
    std::printf("flow / curl: %.2fx (target %.1fx or less)%s\n", ratio, Target,
                ratio <= Target ? "" : "  ABOVE TARGET");
    return 0;
}
