// --latency: every answer waits, and waiting answers overlap.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "gameworld/raw_connection.h"
#include "support/game_world_process.h"

namespace {

using Clock = std::chrono::steady_clock;

long long MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

TEST(WorldLatency, EveryAnswerWaitsAtLeastTheLatency) {
    GameWorldProcess world(GameWorldFile("small.json"), {"--latency", "300"});
    for (const char* request : {"GET /dorf1.php HTTP/1.1\n\n", "DELETE / HTTP/1.1\n\n"}) {
        SCOPED_TRACE(request);
        Clock::time_point start = Clock::now();
        std::string answer = Exchange(world.port(), request);
        EXPECT_GE(MillisecondsSince(start), 300);
        EXPECT_EQ(answer.rfind("HTTP/1.1 ", 0), 0u);
    }
}

TEST(WorldLatency, WaitingAnswersDoNotHoldUpOneAnother) {
    constexpr int kLatencyMs = 1000;
    constexpr int kRequests = 6;
    GameWorldProcess world(GameWorldFile("small.json"), {"--latency", std::to_string(kLatencyMs)});
    std::vector<std::string> statuses(kRequests);
    std::vector<std::thread> clients;
    Clock::time_point start = Clock::now();
    for (int i = 0; i < kRequests; ++i)
        clients.emplace_back([&world, &statuses, i] {
            statuses[i] = StatusLine(Exchange(world.port(), "GET /dorf1.php HTTP/1.1\n\n"));
        });
    for (std::thread& client : clients) client.join();
    long long elapsed = MillisecondsSince(start);
    for (const std::string& status : statuses) EXPECT_EQ(status, "HTTP/1.1 200 OK");
    // One after the other they would take six times the latency; together,
    // little more than once. Half of the sequential time leaves two seconds
    // for starting the clients and the server's work, even on a loaded machine.
    EXPECT_GE(elapsed, kLatencyMs);
    EXPECT_LT(elapsed, kRequests * kLatencyMs / 2);
}

TEST(WorldLatency, StoppingDoesNotWaitForPendingAnswers) {
    GameWorldProcess world(GameWorldFile("small.json"), {"--latency", "60000"});
    RawConnection waiting(world.port());
    waiting.Send("GET /dorf1.php HTTP/1.1\n\n");
    ASSERT_TRUE(waiting.ReadByServerWithin()) << "the answer is pending";
    int status = world.Stop();  // -1 when it had to be killed
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
