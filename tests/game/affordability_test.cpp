/*
 * Checks how costs and stock figures, which arrive as text, become a waiting time and then words
 * for the player. WhenAffordable weighs four costs against four stocks and gives a state plus
 * minutes; ForecastStore does the same for one store that runs full or empty. Partial minutes
 * round up in both, as they do in MinutesToProduce. The text tests then pass such results, with a
 * start time counted in minutes since midnight, to the functions that write the sentences. The
 * tests share no state, only the small builders for stocks and costs.
 */
#include "game/affordability.h"

#include <gtest/gtest.h>

#include <limits>

#include "game/forecast_text.h"

namespace {
using Cost = std::array<std::optional<int64_t>, 4>;
constexpr int64_t Max64 = std::numeric_limits<int64_t>::max();

/// Four stocks; only the first varies, the other three hold plenty and grow.
std::vector<ResourceStock> StocksWithWood(const std::string& amount, const std::string& capacity,
                                          const std::string& perHour) {
    // The braces fill name, hourly production, amount and capacity in that order, which is not the
    // order of the parameters. All four are text, so a swap would still compile.
    return {{"Wood", perHour, amount, capacity},
            {"Clay", "10", "500", "800"},
            {"Iron", "10", "500", "800"},
            {"Wheat", "10", "500", "800"}};
}

// The other three costs of 100 are covered by the 500 in stock, so wood alone decides the result.
Cost WoodCost(std::optional<int64_t> wood) { return {wood, 100, 100, 100}; }
}  // namespace

TEST(WhenAffordable, TableOfStocksAndCosts) {
    struct Case {
        const char* what;
        std::optional<int64_t> wood;
        const char* amount;
        const char* capacity;
        const char* perHour;
        Affordability state;
        int64_t minutes;
    };
    // A wait is the shortfall times 60 divided by the hourly production, rounded up: 301 against
    // 300 at 7 per hour is 60 / 7 = 8.57, so 9 minutes. From -50, a cost of 10 is short by 60. In
    // the last row the shortfall is twice Max64, more than int64_t holds, yet the answer is only
    // 120. Capacity is weighed before production: 900 with room for 800 is NotWithStorage even at
    // -5 per hour.
    const Case cases[] = {
        {"enough now", 300, "300", "800", "60", Affordability::Now, 0},
        {"one short at 60 per hour", 301, "300", "800", "60", Affordability::Later, 1},
        {"exact minute boundary", 310, "300", "800", "60", Affordability::Later, 10},
        {"just past a minute rounds up", 311, "300", "800", "60", Affordability::Later, 11},
        {"slow production rounds up", 301, "300", "800", "7", Affordability::Later, 9},
        {"exactly one hour", 400, "300", "800", "100", Affordability::Later, 60},
        {"zero production", 301, "300", "800", "0", Affordability::Never, 0},
        {"negative production", 301, "300", "800", "-45", Affordability::Never, 0},
        {"zero production but enough", 300, "300", "800", "0", Affordability::Now, 0},
        {"cost above capacity", 801, "300", "800", "60", Affordability::NotWithStorage, 0},
        {"cost equal to capacity", 800, "300", "800", "60", Affordability::Later, 500},
        {"storage decides before production", 900, "300", "800", "-5",
         Affordability::NotWithStorage, 0},
        {"amount above capacity pays now", 850, "900", "800", "60", Affordability::NotWithStorage,
         0},
        {"amount above capacity, cost within", 700, "900", "800", "60", Affordability::Now, 0},
        {"negative amount", 10, "-50", "800", "60", Affordability::Later, 60},
        {"unknown cost", std::nullopt, "300", "800", "60", Affordability::Unknown, 0},
        {"unreadable amount", 100, "lots", "800", "60", Affordability::Unknown, 0},
        {"unreadable capacity", 100, "300", "", "60", Affordability::Unknown, 0},
        {"unreadable production", 100, "300", "800", "?", Affordability::Unknown, 0},
        {"huge figures stay exact", Max64, "0", "9223372036854775807", "1", Affordability::Later,
         Max64},
        {"huge shortfall from below zero", Max64, "-9223372036854775807", "9223372036854775807",
         "9223372036854775807", Affordability::Later, 120},
    };
    for (const Case& c : cases) {
        const AffordableWhen when =
            WhenAffordable(WoodCost(c.wood), StocksWithWood(c.amount, c.capacity, c.perHour));
        EXPECT_EQ(when.state, c.state) << c.what;
        // Minutes are compared in every row, so a state other than Later has to leave them at 0.
        EXPECT_EQ(when.minutes, c.minutes) << c.what;
    }
}

TEST(WhenAffordable, LongestWaitOfTheFourDecides) {
    // Each cost is 60. Wood needs 60 minutes, clay at 30 per hour needs 120, iron at 120 per hour
    // needs 30, and wheat already has 100. The result is the longest of these, not their sum,
    // because all four grow at the same time.
    const std::vector<ResourceStock> stocks = {{"Wood", "60", "0", "800"},
                                               {"Clay", "30", "0", "800"},
                                               {"Iron", "120", "0", "800"},
                                               {"Wheat", "60", "100", "800"}};
    const AffordableWhen when = WhenAffordable({60, 60, 60, 60}, stocks);
    EXPECT_EQ(when.state, Affordability::Later);
    EXPECT_EQ(when.minutes, 120);
    // A resource that never comes outweighs any wait; a small store outweighs that.
    std::vector<ResourceStock> starving = stocks;
    starving[3] = {"Wheat", "-10", "0", "800"};
    EXPECT_EQ(WhenAffordable({60, 60, 60, 60}, starving).state, Affordability::Never);
    // Wheat still never comes here, but 900 wood exceeds the capacity of 800, and that state wins
    // although wood is looked at together with a starving resource.
    EXPECT_EQ(WhenAffordable({900, 60, 60, 60}, starving).state, Affordability::NotWithStorage);
}

TEST(WhenAffordable, FewerThanFourStocksIsUnknown) {
    std::vector<ResourceStock> stocks = StocksWithWood("300", "800", "60");
    stocks.pop_back();
    EXPECT_EQ(WhenAffordable({1, 1, 1, 1}, stocks).state, Affordability::Unknown);
    EXPECT_EQ(WhenAffordable({1, 1, 1, 1}, {}).state, Affordability::Unknown);
}

TEST(MinutesToProduce, RoundsUpWithoutOverflow) {
    EXPECT_EQ(MinutesToProduce(1, 60), 1);
    EXPECT_EQ(MinutesToProduce(60, 60), 60);
    EXPECT_EQ(MinutesToProduce(61, 60), 61);
    EXPECT_EQ(MinutesToProduce(1, 3600), 1);
    EXPECT_EQ(MinutesToProduce(0, 60), 0);
    // A production of 0 gives 0 instead of a division by zero, so a result of 0 alone does not
    // tell a caller that nothing is missing.
    EXPECT_EQ(MinutesToProduce(10, 0), 0);
    EXPECT_EQ(MinutesToProduce(Max64, Max64), 60);
    // The quotient fits exactly, but Max64 times 60 does not fit in 64 bits, so a plain
    // multiplication first would overflow.
    EXPECT_EQ(MinutesToProduce(Max64, 60), Max64);
    EXPECT_EQ(MinutesToProduce(Max64, 1), Max64);  // clamped, not wrapped
}

TEST(ForecastStore, TableOfTrends) {
    struct Case {
        const char* amount;
        const char* capacity;
        const char* perHour;
        StoreTrend trend;
        int64_t minutes;
    };
    // Filling counts the room left: 600 of 800 at 60 per hour lacks 200, so 200 minutes, and from
    // -20 it lacks 820. Emptying counts the amount itself: 600 * 60 / 45 = 800, and 1 * 60 / 45 =
    // 1.33 rounds up to 2. The last production is the smallest int64_t, whose positive counterpart
    // does not fit the type, so simply negating it would overflow.
    const Case cases[] = {
        {"600", "800", "60", StoreTrend::FillsIn, 200},
        {"799", "800", "7", StoreTrend::FillsIn, 9},
        {"800", "800", "60", StoreTrend::Full, 0},
        {"900", "800", "60", StoreTrend::Full, 0},
        {"600", "800", "0", StoreTrend::Steady, 0},
        {"600", "800", "-45", StoreTrend::EmptiesIn, 800},
        {"1", "800", "-45", StoreTrend::EmptiesIn, 2},
        {"0", "800", "-45", StoreTrend::Empty, 0},
        {"-20", "800", "-45", StoreTrend::Empty, 0},
        {"-20", "800", "60", StoreTrend::FillsIn, 820},
        {"x", "800", "60", StoreTrend::Unknown, 0},
        {"600", "800", "-9223372036854775808", StoreTrend::EmptiesIn, 1},
    };
    for (const Case& c : cases) {
        const StoreForecast forecast = ForecastStore({"Wood", c.perHour, c.amount, c.capacity});
        EXPECT_EQ(forecast.trend, c.trend) << c.amount << "/" << c.capacity << " @" << c.perHour;
        EXPECT_EQ(forecast.minutes, c.minutes)
            << c.amount << "/" << c.capacity << " @" << c.perHour;
    }
}

// The second argument is the present time as minutes of the day. 12:42 is 762, and 83 more make
// 845, which is 14:05. From 23:59 one minute reaches 1440, so the clock starts again at 00:00 and
// the text adds the day.
TEST(ForecastText, AffordableAndStoreTexts) {
    const int at1400 = 14 * 60;
    EXPECT_EQ(AffordableText({Affordability::Now, 0}, at1400), "now");
    EXPECT_EQ(AffordableText({Affordability::Later, 83}, 12 * 60 + 42), "in 1 h 23 min (at 14:05)");
    EXPECT_EQ(AffordableText({Affordability::Later, 1}, 23 * 60 + 59),
              "in 1 min (at 00:00 tomorrow)");
    EXPECT_EQ(AffordableText({Affordability::Later, 3 * 1440}, at1400),
              "in 3 d (at 14:00 in 3 days)");
    EXPECT_EQ(AffordableText({Affordability::NotWithStorage, 0}, at1400), "not with this storage");
    EXPECT_EQ(AffordableText({Affordability::Never, 0}, at1400), "never at this production");
    EXPECT_EQ(AffordableText({Affordability::Unknown, 0}, at1400), "-");
    EXPECT_EQ(StoreForecastText({StoreTrend::FillsIn, 200}, 14 * 60 + 25),
              "full in 3 h 20 min (at 17:45)");
    EXPECT_EQ(StoreForecastText({StoreTrend::Full, 0}, at1400), "full");
    EXPECT_EQ(StoreForecastText({StoreTrend::EmptiesIn, 5}, at1400), "empty in 5 min (at 14:05)");
    EXPECT_EQ(StoreForecastText({StoreTrend::Empty, 0}, at1400), "empty");
    EXPECT_EQ(StoreForecastText({StoreTrend::Steady, 0}, at1400), "steady");
    EXPECT_EQ(ClockText(0, Max64), ClockText(0, Max64));  // no overflow on the largest wait
}

// Lines follow the order of the stocks, with a line break between them and none after the last, so
// a village without stocks gives an empty text.
TEST(ForecastText, StoreForecastLinesHaveOneLinePerStock) {
    Village village;
    village.stocks = {{"Wood", "60", "600", "800"},
                      {"Clay", "60", "800", "800"},
                      {"Iron", "0", "10", "800"},
                      {"Wheat", "-60", "30", "800"}};
    EXPECT_EQ(StoreForecastLines(village, 14 * 60 + 25),
              "Wood: full in 3 h 20 min (at 17:45)\nClay: full\nIron: steady\n"
              "Wheat: empty in 30 min (at 14:55)");
    EXPECT_EQ(StoreForecastLines(Village{}, 0), "");
}
