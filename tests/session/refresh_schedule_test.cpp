/*
 * Checks when the next refresh falls due, with the time and the random number handed in so that no
 * test waits. Start and Ended each set a new wait, Began holds everything back until Ended, and
 * Stop ends it.
 */
#include "session/refresh_schedule.h"

#include <gtest/gtest.h>

namespace {
constexpr UnixSeconds Start = 1797343500;
}  // namespace

// The wait is the minutes times 0.8 to 1.2: 10 minutes at 0.25 is 600 * 0.9 = 540 seconds. Minutes
// are first raised to at least 2, so 1 gives 120, and 3000 is held to one day.
TEST(RefreshSchedule, EachWaitIsVariedByUpToAFifthEitherWay) {
    const struct {
        int minutes;
        double random;
        int64_t wait;
    } cases[] = {
        {10, 0.0, 480}, {10, 0.5, 600}, {10, 1.0, 720},     {10, 0.25, 540},
        {1, 0.5, 120},  {2, 0.0, 96},   {3000, 0.5, 86400},
    };
    for (const auto& c : cases) {
        RefreshSchedule schedule(c.minutes, [&] { return c.random; });
        schedule.Start(Start);
        EXPECT_EQ(schedule.NextAt() - Start, c.wait) << c.minutes << " " << c.random;
        EXPECT_FALSE(schedule.Due(Start + c.wait - 1));
        EXPECT_TRUE(schedule.Due(Start + c.wait));
    }
}

TEST(RefreshSchedule, NothingIsDueWhileAReadIsUnderWayNorAfterAStop) {
    double random = 0.5;
    RefreshSchedule schedule(10, [&] { return random; });
    schedule.Start(Start);
    EXPECT_EQ(schedule.SecondsLeft(Start + 100), 500);
    EXPECT_TRUE(schedule.Due(Start + 600));
    schedule.Began();
    EXPECT_TRUE(schedule.UnderWay());
    EXPECT_FALSE(schedule.Due(Start + 5000));
    // A read that took long: the next wait counts from its end.
    random = 1.0;
    schedule.Ended(Start + 700);
    EXPECT_FALSE(schedule.Due(Start + 700 + 719));
    EXPECT_TRUE(schedule.Due(Start + 700 + 720));
    EXPECT_EQ(schedule.SecondsLeft(Start + 5000), 0);
    schedule.Stop();
    EXPECT_FALSE(schedule.Due(Start + 5000));
}

TEST(RefreshSchedule, ZeroMinutesIsNeverDue) {
    RefreshSchedule schedule(0, [] { return 0.5; });
    schedule.Start(Start);
    EXPECT_FALSE(schedule.Enabled());
    EXPECT_FALSE(schedule.Due(Start + 1000000));
}
