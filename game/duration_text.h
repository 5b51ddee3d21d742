#pragma once
// The one way a duration is written for the player: "25 min", "6 h 30 min",
// "1 d 6 h", "40 s"; times of day are written by ClockText.

#include <cstdint>
#include <string>

/// The duration in its two largest units, the smaller left out when it is zero;
/// seconds only below an hour, whole units cut (never rounded up). Negative
/// counts as zero, which reads "0 min".
std::string DurationText(int64_t seconds);
/// The same for a count of minutes.
std::string MinutesText(int64_t minutes);
