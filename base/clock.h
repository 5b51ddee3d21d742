#pragma once
// The time now, from one clock that tests can set, and the local time of day.

#include <cstdint>
#include <functional>
#include <string>

/// Seconds since 1970-01-01 00:00:00 UTC.
using UnixSeconds = int64_t;

constexpr int64_t MinutesPerDay = int64_t{24} * 60;
constexpr UnixSeconds SecondsPerDay = MinutesPerDay * 60;

/// Seconds since the epoch, UTC.
UnixSeconds WallClockNow();
/// Replaces the clock; an empty function brings back the system's.
void SetWallClockSource(std::function<UnixSeconds()> source);
/// The local time of day of a moment, "14:05".
std::string LocalClockText(UnixSeconds time);
/// Minutes since local midnight of a moment, 0 to 1439.
int LocalMinuteOfDay(UnixSeconds time);
/// Minutes since local midnight now, by the clock above.
int MinuteOfDayNow();
/// The moment of the local day of `day` at `minuteOfDay` (0 to 1439), for
/// setting the clock to a time of day.
UnixSeconds LocalMomentAt(UnixSeconds day, int minuteOfDay);
