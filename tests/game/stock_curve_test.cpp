/*
 * Checks the points of a forecast curve and compares the forecast with the ticker that really
 * moves the stocks. The curve must bend at the minute that ForecastStore names, and ForecastAmount
 * must stay within one unit of the ticked amount.
 */
#include "game/stock_curve.h"

#include <gtest/gtest.h>

#include "game/ticker.h"

namespace {
// Minutes in a day, the unit of the curve's time axis.
constexpr int64_t Day = 24 * 60;

// Turns the points into pairs, which compare with == and can be written as plain lists in the
// cases.
std::vector<std::pair<double, double>> Pairs(const std::vector<CurvePoint>& points) {
    std::vector<std::pair<double, double>> pairs;
    for (const CurvePoint& point : points) pairs.emplace_back(point.minutes, point.amount);
    return pairs;
}
}  // namespace

TEST(ForecastCurve, BendsWhereTheStoreForecastSaysItFillsOrEmpties) {
    // The bend falls on a whole minute, rounded up: 50 missing at 90 an hour take 33.3 minutes, so
    // 34. An amount already above capacity stays flat, and an unreadable production gives no
    // points.
    const struct {
        ResourceStock stock;
        std::vector<std::pair<double, double>> points;
    } cases[] = {
        {{"Wood", "90", "750", "800"}, {{0, 750}, {34, 800}, {Day, 800}}},
        {{"Wheat", "-45", "600", "800"}, {{0, 600}, {800, 0}, {Day, 0}}},
        {{"Clay", "60", "800", "800"}, {{0, 800}, {Day, 800}}},
        {{"Clay", "60", "900", "800"}, {{0, 900}, {Day, 900}}},
        {{"Iron", "0", "100", "800"}, {{0, 100}, {Day, 100}}},
        {{"Iron", "10", "100", "800"}, {{0, 100}, {Day, 340}}},
        {{"Wheat", "-5", "0", "800"}, {{0, 0}, {Day, 0}}},
        {{"Wood", "x", "100", "800"}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Pairs(ForecastCurve(c.stock, Day)), c.points) << c.stock.production;
        if (c.points.size() == 3) {
            EXPECT_EQ(c.points[1].first, ForecastStore(c.stock).minutes);
        }
    }
}

TEST(ForecastCurve, FollowsTheTickerMinuteByMinuteUntilTheBound) {
    for (const char* production : {"90", "-45", "7", "3600"}) {
        Village village;
        village.stocks = {{"Wood", production, "400", "800"}};
        // A copy is needed, since the ticks below change the stock in the village.
        const ResourceStock start = village.stocks[0];
        const StoreForecast forecast = ForecastStore(start);
        TickCarry carry(4, 0.0);
        // The limit of 600 keeps slow productions short: at 7 an hour the missing 400 would take
        // more than 3400 minutes.
        for (int minute = 1; minute <= forecast.minutes && minute <= 600; ++minute) {
            AdvanceOneMinute(village, carry);
            const double ticked = std::stod(village.stocks[0].amount);
            const double forecastAmount = *ForecastAmount(start, minute);
            // The ticker keeps fractions in its carry; the forecast does not round.
            EXPECT_LT(std::abs(forecastAmount - ticked), 1.0) << production << " " << minute;
        }
    }
}
