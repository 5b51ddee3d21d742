#pragma once
// When a village can pay for an upgrade and when its stores run full or empty,
// from the stocks, capacities and hourly production, in whole minutes.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/records.h"

/// A stock's texts as numbers; a text without a number stays unknown.
struct StockFigures {
    std::optional<int64_t> amount;
    std::optional<int64_t> capacity;
    std::optional<int64_t> perHour;
};

/// Reads amount, capacity and production of a stock.
StockFigures ReadStockFigures(const ResourceStock& stock);

/// Whether and when a cost can be paid.
enum class Affordability {
    Unknown,         ///< a cost or a needed stock figure is not known
    Now,             ///< every stock holds enough
    Later,           ///< after `minutes` of production
    NotWithStorage,  ///< a cost exceeds that resource's capacity
    Never,           ///< a short resource has no positive production
};

struct AffordableWhen {
    Affordability state = Affordability::Unknown;
    int64_t minutes = 0;  ///< for Later: whole minutes, rounded up
};

/// When the four costs (wood, clay, iron, wheat) can be paid from the first
/// four stocks, assuming production stays as it is.
AffordableWhen WhenAffordable(const std::array<std::optional<int64_t>, 4>& cost,
                              const std::vector<ResourceStock>& stocks);

/// Where a store is heading.
enum class StoreTrend {
    Unknown,    ///< a figure of the stock is not known
    Steady,     ///< no production, no consumption
    Full,       ///< at or above capacity and growing
    FillsIn,    ///< full after `minutes`
    Empty,      ///< at or below zero and shrinking
    EmptiesIn,  ///< empty after `minutes`
};

struct StoreForecast {
    StoreTrend trend = StoreTrend::Unknown;
    int64_t minutes = 0;  ///< for FillsIn and EmptiesIn: whole minutes, rounded up
};

/// When the stock reaches its capacity (or zero, when it shrinks).
StoreForecast ForecastStore(const ResourceStock& stock);

/// Minutes until `missing` is produced at `perHour` (> 0), rounded up; exact
/// for every 64-bit input.
int64_t MinutesToProduce(int64_t missing, int64_t perHour);
