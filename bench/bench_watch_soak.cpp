// The account watch soaked: 500 rounds back to back on a test clock against the
// local world, with answers delayed, connections dropped now and then (idle or
// in the middle of a round) and the session forgotten in the middle of rounds. Prints the readings
// lost (must be 0), the logins again, and this program's memory at the start and the end.
//
//     build/bench/bench_watch_soak [ROUNDS]

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "session/account_watch.h"
#include "session/flows.h"
#include "session/session_model.h"
#include "session/watch_state.h"
#include "support/game_world_process.h"
#include "support/manual_scheduler.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultRounds = 500;
/// Every answer of the world waits this long, as a far server's would.
constexpr int kLatencyMs = 20;
constexpr size_t kChosen = 1;
/// The soak stops by itself after this long, whatever it has done.
constexpr auto kTimeCap = std::chrono::minutes(10);

/// This process's resident memory in KiB, from /proc.
long ResidentKib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

class CountingNotifier : public Notifier {
public:
    void Tell(const WatchNotice&, std::optional<size_t>) override { ++told; }
    int told = 0;
};

/// A fresh folder to work in, removed at the end.
class Scratch {
public:
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-soak-XXXXXX");
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder");
        path_ = pattern;
        std::filesystem::current_path(path_);
        std::filesystem::create_directory("Logs");
    }
    ~Scratch() {
        std::filesystem::current_path("/");
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

private:
    std::filesystem::path path_;
};

size_t HistoryReadings() {
    size_t lines = 0;
    for (const auto& entry : std::filesystem::directory_iterator("History")) {
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) ++lines;
        --lines;  // the header
    }
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRounds;
    Scratch scratch;
    GameWorldProcess world(
        GameWorldFile("watch.json"),
        {"--frozen", "--keep-alive", "--latency", std::to_string(kLatencyMs), "--timeout", "60"});
    ManualScheduler scheduler(1'797'000'000);
    SessionModel model;
    model.Server().address = {"127.0.0.1", world.port()};
    model.Server().connections = 4;
    const RequestContext context{model.Server(), model.Pool(), CancelToken()};
    NoProgress quiet;
    FlowResult<LoginResult> login =
        RunLoginFlow(context, "cora", "tended fields", Account(), quiet);
    if (!login.Succeeded()) {
        std::fprintf(stderr, "login failed: %s\n", login.failure.detail.c_str());
        return 1;
    }
    model.LoggedIn(login.value);
    const auto chosen =
        RunSelectVillageFlow(context, model.SessionCookie(), model.GetAccount(), kChosen, quiet);
    if (!chosen.Succeeded()) return 1;
    model.VillageMadeActive(kChosen, chosen.value);

    CountingNotifier notices;
    WatchOptions options;
    options.refreshMinutes = 2;
    options.random = [] { return 0.5; };
    AccountWatch watch(model, scheduler, notices, options);
    watch.Start();

    std::mt19937 random(20261215);  // the same disturbances every run
    const size_t villages = model.GetAccount().villages.size();
    size_t expected = 0;
    size_t lost = 0;
    int forgotten = 0;
    int dropped = 0;
    std::map<std::string, int> failures;
    long startKib = 0;
    long middleKib = 0;
    const Clock::time_point began = Clock::now();
    int done = 0;
    for (; done < rounds && Clock::now() - began < kTimeCap; ++done) {
        // Now and then the world drops its connections, idle between rounds or
        // in the middle of one (after 1 to 5 more answers), or forgets the
        // session after 1 to 5 more answers: mid-round, or before the next
        // round's first page.
        if (random() % 9 == 0 && world.DropConnections()) ++dropped;
        if (random() % 6 == 0 && world.DropConnectionsAfter(1 + static_cast<int>(random() % 5)))
            ++dropped;
        if (random() % 7 == 0 && world.ForgetSessionsAfter(1 + static_cast<int>(random() % 5)))
            ++forgotten;
        scheduler.Advance(120);
        if (!scheduler.RunUntil([&] { return !watch.Busy(); }, 60000)) {
            std::fprintf(stderr, "round %d did not end\n", done);
            return 1;
        }
        if (model.Watch().phase == WatchPhase::Stopped) {
            std::fprintf(stderr, "the watch stopped: %s\n", WatchStateText(model.Watch()).c_str());
            return 1;
        }
        expected += villages;
        for (size_t i = 0; i < villages; ++i) {
            const VillageStatus status = model.StatusOf(i);
            if (status.readAt == scheduler.Now()) continue;
            ++lost;
            // Not read and not failed: the round waits for a login again.
            ++failures[status.failedAt == scheduler.Now()
                           ? FailureReasonText(status.failure)
                           : WatchStateText(model.Watch()) + " after " +
                                 FailureReasonText(model.Watch().lastFailure)];
        }
        if (done == 0) startKib = ResidentKib();
        if (done == rounds / 2) middleKib = ResidentKib();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    const size_t kept = HistoryReadings();
    std::printf(
        "watch soak: %d rounds of %zu villages in %.1f s (%.1f ms a round), answers "
        "delayed %d ms\n",
        done, villages, seconds, 1000.0 * seconds / std::max(done, 1), kLatencyMs);
    std::printf(
        "  reference: no round takes less than 3 x %d ms = %d ms (the overview, the "
        "other villages at once, the chosen one)\n",
        kLatencyMs, 3 * kLatencyMs);
    std::printf("  sessions forgotten %d times, connections dropped %d times\n", forgotten,
                dropped);
    std::printf("  readings expected %zu, in the model %zu, in the history %zu\n", expected,
                expected - lost, kept);
    std::printf("  readings lost %zu (must be 0), history lines lost %zu (must be 0)\n", lost,
                expected > kept ? expected - kept : 0);
    for (const auto& [reason, count] : failures)
        std::printf("    lost because %s: %d\n", reason.c_str(), count);
    std::printf("  logins again %d, notices %d\n", model.Watch().loginsAgain, notices.told);
    std::printf(
        "  memory (VmRSS) after the first round %ld KiB, at round %d %ld KiB, at the "
        "end %ld KiB\n",
        startKib, rounds / 2, middleKib, ResidentKib());
    return lost == 0 && kept == expected && done == rounds ? 0 : 1;
}
