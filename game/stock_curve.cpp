/*
 * Projects a stock along a straight line and turns that line into the points of a curve.
 * ForecastAmount gives nothing only when one of the stock's figures is unknown, whatever the
 * minute. ForecastCurve relies on this: it tests the first result and then dereferences the later
 * ones unchecked.
 */
#include "game/stock_curve.h"

#include <algorithm>

std::optional<double> ForecastAmount(const ResourceStock& stock, double minutes) {
    const StockFigures figures = ReadStockFigures(stock);
    if (!figures.amount || !figures.capacity || !figures.perHour) return std::nullopt;
    const double amount = static_cast<double>(*figures.amount);
    const double capacity = static_cast<double>(*figures.capacity);
    // With 100 in store, 30 per hour and 90 minutes, moved is 100 + 30 * 90 / 60 = 145, which a
    // capacity of 120 holds to 120.
    const double moved = amount + static_cast<double>(*figures.perHour) * minutes / 60.0;
    // A stock already past a bound stays where it is rather than jump to it.
    if (*figures.perHour > 0) return amount >= capacity ? amount : std::min(moved, capacity);
    if (*figures.perHour < 0) return amount <= 0 ? amount : std::max(moved, 0.0);
    return amount;
}

std::vector<CurvePoint> ForecastCurve(const ResourceStock& stock, int64_t horizonMinutes) {
    const std::optional<double> start = ForecastAmount(stock, 0);
    if (!start) return {};
    std::vector<CurvePoint> points{{0, *start}};
    const StoreForecast forecast = ForecastStore(stock);
    // A bend at or beyond the horizon is left out, as the closing point already ends the line
    // there.
    const bool bends =
        (forecast.trend == StoreTrend::FillsIn || forecast.trend == StoreTrend::EmptiesIn) &&
        forecast.minutes < horizonMinutes;
    if (bends) {
        const double bend = static_cast<double>(forecast.minutes);
        points.push_back({bend, *ForecastAmount(stock, bend)});
    }
    const double end = static_cast<double>(horizonMinutes);
    points.push_back({end, *ForecastAmount(stock, end)});
    return points;
}
