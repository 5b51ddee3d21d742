// What the Stocks chart's crosshair reads out, before and after now.
#include "session/stock_readout.h"

#include <gtest/gtest.h>

namespace {
/// Wood 600 of 800 at +60/h, Clay full, Iron steady, Wheat 30 at -60/h.
Village Stocked() {
    Village village;
    village.stocks = {{"Lumber", "60", "600", "800"},
                      {"Clay", "60", "800", "800"},
                      {"Iron", "0", "10", "800"},
                      {"Crop", "-60", "30", "800"}};
    return village;
}

StockReading Reading(UnixSeconds time, int64_t wood) {
    StockReading reading;
    reading.time = time;
    reading.amount = {wood, 700, 10, 100};
    reading.capacity = {800, 800, 800, 800};
    return reading;
}
}  // namespace

TEST(StockReadout, ForecastAfterNowAndReadingsBefore) {
    // The texts show local clock times, so now is built from a local 10:00 and reads the same in
    // any time zone.
    const UnixSeconds now = LocalMomentAt(1700000000, 10 * 60);  // 10:00 local
    const Village village = Stocked();
    const std::vector<StockReading> history = {Reading(now - 4 * 3600, 200),
                                               Reading(now - 2 * 3600, 400)};
    using Amounts = std::array<std::optional<int64_t>, 4>;
    // After now an amount follows its production but stays between 0 and the capacity: in 90
    // minutes Lumber is 600 + 90 = 690, while Crop, 30 - 90, stops at 0. 5000 minutes are cut to
    // one day. Before now an amount lies on the line between its two neighbours in time: 180
    // minutes ago is midway between 200 and 400, so 300. Ahead of the first reading there is no
    // line, and the amounts stay empty.
    const struct {
        int64_t minutes;
        Amounts amounts;
        std::string text;
    } cases[] = {
        {0, {600, 800, 10, 30}, "Now (10:00):\nLumber 600\nClay 800\nIron 10\nCrop 30"},
        {90, {690, 800, 10, 0}, "In 1 h 30 min (11:30):\nLumber 690\nClay 800\nIron 10\nCrop 0"},
        {5000,
         {800, 800, 10, 0},
         "In 1 d (10:00 tomorrow):\nLumber 800\nClay 800\nIron 10\nCrop 0"},
        {-180, {300, 700, 10, 100}, "3 h ago (07:00):\nLumber 300\nClay 700\nIron 10\nCrop 100"},
        // After the last reading the line runs on towards the amounts now.
        {-60, {500, 750, 10, 65}, "1 h ago (09:00):\nLumber 500\nClay 750\nIron 10\nCrop 65"},
        {-300, {}, "5 h ago (05:00): not read then"},
        {-1380, {}, "23 h ago (11:00 yesterday): not read then"},
    };
    for (const auto& c : cases) {
        const StockReadout readout = ReadoutAt(village, history, now, c.minutes);
        EXPECT_EQ(readout.amount, c.amounts) << c.minutes;
        EXPECT_EQ(ReadoutText(readout, village, now), c.text) << c.minutes;
    }
}

TEST(StockReadout, UnreadableFiguresAndNoStocksGiveDashesAndNames) {
    Village village = Stocked();
    village.stocks[2].amount = "x";
    // The missing fourth stock still gets its line, under the built-in name Wheat; Iron keeps its
    // own name but has no figure.
    village.stocks.pop_back();
    const UnixSeconds now = LocalMomentAt(1700000000, 10 * 60);
    const StockReadout readout = ReadoutAt(village, {}, now, 30);
    EXPECT_EQ(ReadoutText(readout, village, now),
              "In 30 min (10:30):\nLumber 630\nClay 800\nIron -\nWheat -");
    // A page's figures so large that the forecast leaves 64 bits is held at the edge.
    village.stocks[0] = {"Lumber", "9223372036854775807", "9223372036854775807",
                         "9223372036854775807"};
    // A day is 24 times the largest 64-bit production, yet the amount still has a value.
    EXPECT_TRUE(ReadoutAt(village, {}, now, 1440).amount[0].has_value());
}
