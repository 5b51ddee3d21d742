/*
 * Grows the stocks minute by minute without losing the fractions of an hourly production.
 * TickIncrements turns productions and carries into whole increments, AdvanceOneMinute passes them
 * to the village, and Village::AdvanceStocks hands them to AddToStocks. The same TickCarry must be
 * passed in every minute, with the stocks in the same order, since carries belong to positions.
 */
#include "game/ticker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/text_number.h"

namespace {
constexpr size_t TickedStocks = 4;

/// x truncated toward zero, held inside the 32-bit range.
int32_t TruncateToInt32(double x) {
    // Casting a NaN or an out-of-range double to an integer is undefined behaviour, so such values
    // are caught before the cast.
    if (!std::isfinite(x)) return 0;
    const double t = std::trunc(x);
    if (t >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (t <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(t);
}
}  // namespace

std::vector<int32_t> TickIncrements(const std::vector<ResourceStock>& stocks, TickCarry& carry) {
    if (carry.size() < TickedStocks) carry.resize(TickedStocks, 0.0);
    const size_t count = std::min(stocks.size(), TickedStocks);
    std::vector<int32_t> increments(count, 0);
    for (size_t i = 0; i < count; ++i) {
        if (!std::isfinite(carry[i])) carry[i] = 0.0;  // a broken carry must not poison the stock
        const double x = AtoiText(stocks[i].production) / 60.0 + carry[i];
        increments[i] = TruncateToInt32(x);
        // With a production of 90, x is 1.5: 1 is added and 0.5 carried, so the next minute gives
        // 2.0 and adds 2.
        carry[i] = x - increments[i];
    }
    return increments;
}

void AdvanceOneMinute(Village& village, TickCarry& carry) {
    village.AdvanceStocks(TickIncrements(village.stocks, carry));
}

void AddToStocks(std::vector<ResourceStock>& stocks, const std::vector<int32_t>& increments) {
    const size_t count = std::min({stocks.size(), increments.size(), TickedStocks});
    for (size_t i = 0; i < count; ++i) {
        // The sum is made in long long, since two 32-bit values can overflow together.
        long long amount = static_cast<long long>(increments[i]) + AtoiText(stocks[i].amount);
        const long long capacity = AtoiText(stocks[i].capacity);
        if (amount > capacity) amount = capacity;
        stocks[i].amount = DecimalText(amount);
    }
}
