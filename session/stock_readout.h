#pragma once
// What the Stocks chart's crosshair reads: the four amounts at one moment of
// the last or the next day, from the readings before now and the forecast after.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "game/records.h"
#include "session/stock_reading.h"

/// The four amounts at `minutes` from now; none where nothing tells them.
struct StockReadout {
    int64_t minutes = 0;
    std::array<std::optional<int64_t>, 4> amount;
};

/// Now and after: the forecast from the village's stocks. Before: straight
/// between the readings around the moment (the last one and now after the last
/// reading); nothing before the first reading.
StockReadout ReadoutAt(const Village& village, const std::vector<StockReading>& history,
                       UnixSeconds now, int64_t minutes);
/// "Now (10:00):", "2 h 30 min ago (07:30):" or "In 6 h (16:00):", then each
/// stock on a line of its own, "Wood 620"; "not read then" in place of the
/// amounts before the first reading.
std::string ReadoutText(const StockReadout& readout, const Village& village, UnixSeconds now);
