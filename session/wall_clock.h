#pragma once
// The time now, from a clock that tests can set.

#include <functional>
#include <string>

#include "session/stock_reading.h"

/// Seconds since the epoch, UTC.
UnixSeconds WallClockNow();
/// Replaces the clock; an empty function brings back the system's.
void SetWallClockSource(std::function<UnixSeconds()> source);
/// The local time of day of a moment, "14:05".
std::string LocalClockText(UnixSeconds time);
/// Minutes since local midnight of a moment, 0 to 1439.
int LocalMinuteOfDay(UnixSeconds time);
