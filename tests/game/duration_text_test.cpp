// Every duration the player reads is written one way.
#include "game/duration_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

TEST(DurationText, TwoLargestUnitsAndNoClockLook) {
    // The last row splits the largest int64_t: 106751991167300 whole days leave 55807 seconds,
    // which is 15 hours and some minutes, and those are dropped beside days.
    const struct {
        int64_t seconds;
        const char* text;
    } cases[] = {
        {-5, "0 min"},
        {0, "0 min"},
        {1, "1 s"},
        {59, "59 s"},
        {60, "1 min"},
        {61, "1 min 1 s"},
        {25 * 60, "25 min"},
        {23 * 60 + 20, "23 min 20 s"},
        {3599, "59 min 59 s"},
        {3600, "1 h"},
        {3600 + 30, "1 h"},  // seconds only below an hour
        {6 * 3600 + 30 * 60, "6 h 30 min"},
        {6 * 3600 + 30 * 60 + 59, "6 h 30 min"},  // cut, never rounded up
        {30 * 3600, "1 d 6 h"},
        {86400, "1 d"},
        {86400 + 59 * 60, "1 d"},  // minutes fall away beside days
        {3 * 86400 + 23 * 3600, "3 d 23 h"},
        {std::numeric_limits<int64_t>::max(), "106751991167300 d 15 h"},
    };
    for (const auto& c : cases) EXPECT_EQ(DurationText(c.seconds), c.text) << c.seconds;
}

TEST(DurationText, MinutesAreWrittenTheSameWay) {
    EXPECT_EQ(MinutesText(0), "0 min");
    EXPECT_EQ(MinutesText(390), "6 h 30 min");
    EXPECT_EQ(MinutesText(-3), "0 min");
    // The largest minute count times 60 does not fit in int64_t. It has to read like INT64_MAX /
    // 60, the most minutes whose seconds still fit, rather than wrap to a negative duration and
    // show "0 min".
    EXPECT_EQ(MinutesText(std::numeric_limits<int64_t>::max()), MinutesText(INT64_MAX / 60));
}
