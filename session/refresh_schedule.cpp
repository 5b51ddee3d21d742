#include "session/refresh_schedule.h"

#include <algorithm>
#include <cmath>
#include <utility>

int ParseRefreshMinutes(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return DefaultRefreshMinutes;
    const size_t last = text.find_last_not_of(" \t\r\n");
    const std::string digits = text.substr(first, last - first + 1);
    if (digits.find_first_not_of("0123456789") != std::string::npos) return DefaultRefreshMinutes;
    // Leading zeros aside, more than four digits is more than a day anyway.
    const size_t significant = std::min(digits.find_first_not_of('0'), digits.size());
    if (digits.size() - significant > 4) return MostRefreshMinutes;
    const int minutes = std::stoi(digits);
    if (minutes == 0) return 0;
    return std::clamp(minutes, LeastRefreshMinutes, MostRefreshMinutes);
}

RefreshSchedule::RefreshSchedule(int minutes, std::function<double()> random)
    : minutes_(minutes <= 0 ? 0 : std::clamp(minutes, LeastRefreshMinutes, MostRefreshMinutes)),
      random_(std::move(random)) {}

void RefreshSchedule::Start(UnixSeconds now) {
    underWay_ = false;
    next_ = now + VariedWait();
}

bool RefreshSchedule::Due(UnixSeconds now) const {
    return Enabled() && !stopped_ && !underWay_ && now >= next_;
}

void RefreshSchedule::Ended(UnixSeconds now) {
    underWay_ = false;
    next_ = now + VariedWait();
}

int64_t RefreshSchedule::SecondsLeft(UnixSeconds now) const {
    return std::max<int64_t>(0, next_ - now);
}

int64_t RefreshSchedule::VariedWait() const {
    const double wait = minutes_ * 60.0;
    const double r = std::clamp(random_ ? random_() : 0.5, 0.0, 1.0);
    return std::llround(wait * (1.0 + RefreshVariation * (2.0 * r - 1.0)));
}
