/*
 * Tells the minute of the day from a source that can be replaced, else from the system's local
 * time.
 */
#include "game/time_of_day.h"

#include <ctime>
#include <utility>

namespace {
int SystemMinuteOfDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return 0;
    return local.tm_hour * 60 + local.tm_min;
}

// The function-local static is built on first use, so a source set during static initialisation
// elsewhere is kept.
std::function<int()>& Source() {
    static std::function<int()> source;
    return source;
}
}  // namespace

int MinuteOfDayNow() { return Source() ? Source()() : SystemMinuteOfDay(); }

void SetMinuteOfDaySource(std::function<int()> source) { Source() = std::move(source); }
