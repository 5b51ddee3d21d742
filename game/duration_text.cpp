#include "game/duration_text.h"

#include <array>
#include <limits>

#include "base/translate.h"

namespace {
enum UnitIndex : size_t { Days, Hours, Minutes, Seconds };

/// Largest first; seconds come last and are shown only below an hour.
constexpr std::array<int64_t, 4> UnitSeconds = {86400, 3600, 60, 1};
constexpr int64_t Hour = 3600;

/// A count of one unit, "25 min"; whole texts, so a translation may write the
/// number after its unit.
std::string One(size_t unit, int64_t count) {
    const std::string number = std::to_string(count);
    switch (unit) {
        case Days:
            // TRANSLATORS: a number of days, shortened as in "1 d 6 h".
            return Fill(Tr("%s d"), {number});
        case Hours:
            // TRANSLATORS: a number of hours, shortened as in "6 h 30 min".
            return Fill(Tr("%s h"), {number});
        case Minutes:
            // TRANSLATORS: a number of minutes, shortened as in "25 min".
            return Fill(Tr("%s min"), {number});
        default:
            // TRANSLATORS: a number of seconds, shortened as in "40 s".
            return Fill(Tr("%s s"), {number});
    }
}

/// Counts of two neighbouring units, "6 h 30 min".
std::string Two(size_t unit, int64_t count, int64_t rest) {
    const std::string first = std::to_string(count);
    const std::string second = std::to_string(rest);
    switch (unit) {
        case Days:
            // TRANSLATORS: days and hours, shortened.
            return Fill(Tr("%s d %s h"), {first, second});
        case Hours:
            // TRANSLATORS: hours and minutes, shortened.
            return Fill(Tr("%s h %s min"), {first, second});
        default:
            // TRANSLATORS: minutes and seconds, shortened.
            return Fill(Tr("%s min %s s"), {first, second});
    }
}
}  // namespace

std::string DurationText(int64_t seconds) {
    if (seconds <= 0) return One(Minutes, 0);
    const size_t last = seconds < Hour ? UnitSeconds.size() : UnitSeconds.size() - 1;
    size_t first = 0;
    while (first + 1 < last && seconds < UnitSeconds[first]) ++first;
    const int64_t count = seconds / UnitSeconds[first];
    if (first + 1 >= last) return One(first, count);
    const int64_t rest = seconds % UnitSeconds[first] / UnitSeconds[first + 1];
    return rest > 0 ? Two(first, count, rest) : One(first, count);
}

std::string MinutesText(int64_t minutes) {
    constexpr int64_t Most = std::numeric_limits<int64_t>::max() / 60;
    return DurationText(minutes > Most ? Most * 60 : minutes * 60);
}
