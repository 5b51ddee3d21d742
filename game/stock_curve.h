#pragma once
// The course of a stock over the coming hours, as the ticker would take it:
// straight at its hourly production until it meets its capacity (or zero).

#include <cstdint>
#include <optional>
#include <vector>

#include "game/affordability.h"
#include "game/records.h"

/// A point of a curve: minutes from now (negative in the past) and the amount.
struct CurvePoint {
    double minutes = 0;
    double amount = 0;
};

/// The stock's forecast from now to `horizonMinutes`: its amount now, the bend
/// where it reaches its capacity (or zero, when it shrinks) at the minute
/// ForecastStore names, and its amount at the horizon. Empty when a figure is unknown.
std::vector<CurvePoint> ForecastCurve(const ResourceStock& stock, int64_t horizonMinutes);
/// The amount the forecast gives after `minutes`: production/60 per minute,
/// held between zero and the capacity once it gets there.
std::optional<double> ForecastAmount(const ResourceStock& stock, double minutes);
