/*
 * Reads the time from a replaceable source and converts between moments and the local time of day.
 * "Now" comes from WallClockNow, and the conversions share LocalTime, so they follow the process's
 * time zone.
 */
#include "base/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <utility>

namespace {
// Built on first use, so it is ready even for a call made while other globals are being
// initialised.
std::function<UnixSeconds()>& Source() {
    static std::function<UnixSeconds()> source;
    return source;
}

std::tm LocalTime(UnixSeconds time) {
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}
}  // namespace

UnixSeconds WallClockNow() {
    if (Source()) return Source()();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void SetWallClockSource(std::function<UnixSeconds()> source) { Source() = std::move(source); }

std::string LocalClockText(UnixSeconds time) {
    const std::tm local = LocalTime(time);
    char text[8];
    // The remainders change no real hour or minute; they bound the text to the 8 bytes.
    std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour % 100, local.tm_min % 100);
    return text;
}

int LocalMinuteOfDay(UnixSeconds time) {
    const std::tm local = LocalTime(time);
    return local.tm_hour * 60 + local.tm_min;
}

int MinuteOfDayNow() { return LocalMinuteOfDay(WallClockNow()); }

UnixSeconds LocalMomentAt(UnixSeconds day, int minuteOfDay) {
    // Keeps the date and replaces the time: 845 becomes 14:05:00 of that day.
    std::tm local = LocalTime(day);
    local.tm_hour = minuteOfDay / 60;
    local.tm_min = minuteOfDay % 60;
    local.tm_sec = 0;
    local.tm_isdst = -1;  // whatever holds on that day
    return static_cast<UnixSeconds>(std::mktime(&local));
}
