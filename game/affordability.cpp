/*
 * Works out from stock texts when a cost can be paid and when a store runs full or empty. Both
 * questions first turn the texts into numbers and give Unknown if one is missing, and both share
 * one division that rounds up to whole minutes. For a cost, each resource is judged alone and the
 * most decisive verdict becomes the answer.
 */
#include "game/affordability.h"

#include <algorithm>
#include <limits>

#include "game/figure_text.h"

namespace {
constexpr size_t CostCount = 4;
constexpr int64_t MinutesPerHour = 60;
constexpr int64_t Largest = std::numeric_limits<int64_t>::max();

using Wide = __int128;  // holds any difference of two 64-bit values, times 60

/// Minutes until missing is produced at perHour, rounded up, clamped to 64 bits.
int64_t CeilMinutes(Wide missing, Wide perHour) {
    if (missing <= 0 || perHour <= 0) return 0;
    // Adding perHour - 1 before dividing rounds up: 10 missing at 7 an hour is (600 + 6) / 7 = 86
    // minutes, where 600 / 7 would be cut to 85.
    const Wide minutes = (missing * MinutesPerHour + perHour - 1) / perHour;
    return minutes > Largest ? Largest : static_cast<int64_t>(minutes);
}

/// What one resource adds to the answer for one cost.
AffordableWhen WhenResourceSuffices(int64_t cost, const StockFigures& stock) {
    if (!stock.amount || !stock.capacity || !stock.perHour) return {};
    // Capacity is tested before the amount, so a cost above it gives NotWithStorage even when the
    // stock holds enough.
    if (cost > *stock.capacity) return {Affordability::NotWithStorage, 0};
    if (*stock.amount >= cost) return {Affordability::Now, 0};
    if (*stock.perHour <= 0) return {Affordability::Never, 0};
    return {Affordability::Later, CeilMinutes(Wide(cost) - *stock.amount, *stock.perHour)};
}

/// Orders the states by how much they decide: a storage too small decides
/// everything, then a resource that never comes, then the longest wait.
int Weight(Affordability state) {
    switch (state) {
        case Affordability::Unknown:
            return 4;
        case Affordability::NotWithStorage:
            return 3;
        case Affordability::Never:
            return 2;
        case Affordability::Later:
            return 1;
        case Affordability::Now:
            return 0;
    }
    return 4;
}
}  // namespace

StockFigures ReadStockFigures(const ResourceStock& stock) {
    return {ReadWholeNumber(stock.amount), ReadWholeNumber(stock.capacity),
            ReadWholeNumber(stock.production)};
}

int64_t MinutesToProduce(int64_t missing, int64_t perHour) { return CeilMinutes(missing, perHour); }

AffordableWhen WhenAffordable(const std::array<std::optional<int64_t>, CostCount>& cost,
                              const std::vector<ResourceStock>& stocks) {
    if (stocks.size() < CostCount) return {};
    AffordableWhen result{Affordability::Now, 0};
    for (size_t r = 0; r < CostCount; ++r) {
        // One unknown or negative cost makes the whole answer Unknown, whatever the earlier
        // resources gave.
        if (!cost[r] || *cost[r] < 0) return {};
        const AffordableWhen one = WhenResourceSuffices(*cost[r], ReadStockFigures(stocks[r]));
        if (one.state == Affordability::Unknown) return {};
        // A heavier state replaces the result, and between two waits the longer one counts: 30 and
        // 86 minutes give 86, but a Never beside them gives Never.
        if (Weight(one.state) > Weight(result.state))
            result = one;
        else if (one.state == result.state && one.state == Affordability::Later)
            result.minutes = std::max(result.minutes, one.minutes);
    }
    return result;
}

StoreForecast ForecastStore(const ResourceStock& stock) {
    const StockFigures figures = ReadStockFigures(stock);
    if (!figures.amount || !figures.capacity || !figures.perHour) return {};
    const int64_t amount = *figures.amount;
    const int64_t perHour = *figures.perHour;
    if (perHour > 0) {
        if (amount >= *figures.capacity) return {StoreTrend::Full, 0};
        return {StoreTrend::FillsIn, CeilMinutes(Wide(*figures.capacity) - amount, perHour)};
    }
    if (perHour < 0) {
        if (amount <= 0) return {StoreTrend::Empty, 0};
        // Widening before the minus sign matters, because the smallest 64-bit value has no
        // positive counterpart in 64 bits.
        return {StoreTrend::EmptiesIn, CeilMinutes(amount, -Wide(perHour))};
    }
    return {StoreTrend::Steady, 0};
}
