#pragma once
// Display texts for upgrade costs, build times, affordability and store forecasts.

#include <cstdint>
#include <optional>
#include <string>

#include "game/affordability.h"
#include "game/records.h"

/// What stands for a value that is not known.
extern const char* const UnknownText;

/// A wait and when it ends, "in 1 h 23 min (at 14:05)".
std::string InAtText(int64_t minutes, int minuteOfDay);
/// The time of day `minutes` after minuteOfDay, "14:05", with " tomorrow" or
/// " in N days" when it falls on a later day.
std::string ClockText(int minuteOfDay, int64_t minutes);
/// "now", "in 1 h 23 min (at 14:05)", "not with this storage", "never at this
/// production", or the dash when it is not known.
std::string AffordableText(const AffordableWhen& when, int minuteOfDay);
/// "full", "full in 3 h 20 min (at 17:45)", "empty", "empty in ...", "steady" or the dash.
std::string StoreForecastText(const StoreForecast& forecast, int minuteOfDay);
/// "Name: forecast" for every stock, one line each, without a final line feed.
std::string StoreForecastLines(const Village& village, int minuteOfDay);
/// A cost figure in decimal, or the dash.
std::string FigureText(const std::optional<int64_t>& value);
/// A build time as DurationText writes it, "23 min 20 s", or the dash.
std::string BuildTimeText(const std::optional<int64_t>& seconds);
