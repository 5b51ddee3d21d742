#include "game/duration_text.h"

#include <array>
#include <limits>

#include "base/translate.h"

namespace {
struct Unit {
    int64_t seconds;
    const char* name;
};

/// Largest first; seconds come last and are shown only below an hour.
constexpr std::array<Unit, 4> Units = {{{86400, "d"}, {3600, "h"}, {60, "min"}, {1, "s"}}};
constexpr int64_t Hour = 3600;

std::string Part(int64_t count, const Unit& unit) {
    return std::to_string(count) + " " + Tr(unit.name);
}
}  // namespace

std::string DurationText(int64_t seconds) {
    if (seconds <= 0) return Part(0, Units[2]);
    const size_t last = seconds < Hour ? Units.size() : Units.size() - 1;
    size_t first = 0;
    while (first + 1 < last && seconds < Units[first].seconds) ++first;
    std::string text = Part(seconds / Units[first].seconds, Units[first]);
    if (first + 1 < last) {
        const Unit& next = Units[first + 1];
        const int64_t rest = seconds % Units[first].seconds / next.seconds;
        if (rest > 0) text += " " + Part(rest, next);
    }
    return text;
}

std::string MinutesText(int64_t minutes) {
    constexpr int64_t Most = std::numeric_limits<int64_t>::max() / 60;
    return DurationText(minutes > Most ? Most * 60 : minutes * 60);
}
