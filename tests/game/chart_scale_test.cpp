// The Stocks chart's amount axis in round steps.
#include "game/chart_scale.h"

#include <gtest/gtest.h>

#include <cmath>

// For 840 in four steps, 210 per step goes up to the round 500, and the axis ends at 1000, the
// first multiple that covers 840. A count of 0 still gives one step, here to 100.
TEST(ChartScale, RoundStepsReachTheLargestAmount) {
    using Ticks = std::vector<int64_t>;
    const struct {
        double most;
        int count;
        Ticks ticks;
    } cases[] = {
        {800, 4, {0, 200, 400, 600, 800}},
        {840, 4, {0, 500, 1000}},
        {1050, 5, {0, 500, 1000, 1500}},
        {6300, 4, {0, 2000, 4000, 6000, 8000}},
        {3, 4, {0, 1, 2, 3}},
        {0.4, 4, {0, 1}},
        {0, 4, {0, 1}},
        {-20, 4, {0, 1}},
        {NAN, 4, {0, 1}},
        {100, 0, {0, 100}},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundTicks(c.most, c.count), c.ticks) << c.most;
    EXPECT_LE(RoundTicks(1e300, 4).size(), 6u);  // no endless axis
}
