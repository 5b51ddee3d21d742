#pragma once
// The local time of day, from a clock that tests can replace.

#include <functional>

/// Minutes since local midnight, 0 to 1439.
int MinuteOfDayNow();
/// Replaces the clock; an empty function brings back the system's local time.
void SetMinuteOfDaySource(std::function<int()> source);
