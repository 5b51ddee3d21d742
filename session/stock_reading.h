#pragma once
// One reading of a village's four stocks, and its line in the history file.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "game/records.h"

/// The four stocks (wood, clay, iron, crop) at one moment.
struct StockReading {
    UnixSeconds time = 0;
    std::array<int64_t, 4> amount{};
    std::array<int64_t, 4> capacity{};
    std::array<int64_t, 4> perHour{};
};

/// The first line of every history file.
extern const char* const HistoryHeader;

/// The village's stocks at `time`; nothing when it has fewer than four stocks
/// or a figure of them is not a number.
std::optional<StockReading> ReadingOf(const Village& village, UnixSeconds time);
/// "2026-12-15T14:05:00Z", then the amounts, capacities and productions, comma-separated.
std::string FormatReading(const StockReading& reading);
/// The reading a line holds; nothing for the header, a damaged or a foreign line.
std::optional<StockReading> ParseReading(std::string_view line);
/// Every good line of a history file's text, in file order.
std::vector<StockReading> ParseHistory(std::string_view text);
/// The time as ISO 8601 in UTC, "2026-12-15T14:05:00Z".
std::string UtcTimeText(UnixSeconds time);
/// The time such a text names; nothing unless it has exactly that form.
std::optional<UnixSeconds> ParseUtcTime(std::string_view text);
