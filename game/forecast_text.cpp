#include "game/forecast_text.h"

#include <cstdio>

namespace {
constexpr int64_t MinutesPerDay = 24 * 60;

/// Two digits with a leading zero.
std::string TwoDigits(int64_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", static_cast<int>(value % 100));
    return text;
}

/// "in 1:23 (at 14:05)" after the given word.
std::string InAt(const std::string& word, int64_t minutes, int minuteOfDay) {
    return word + "in " + WaitText(minutes) + " (at " + ClockText(minuteOfDay, minutes) + ")";
}
}  // namespace

const char* const UnknownText = "-";

std::string WaitText(int64_t minutes) {
    if (minutes < 0) minutes = 0;
    return std::to_string(minutes / 60) + ":" + TwoDigits(minutes % 60);
}

std::string ClockText(int minuteOfDay, int64_t minutes) {
    const int64_t start = ((minuteOfDay % MinutesPerDay) + MinutesPerDay) % MinutesPerDay;
    if (minutes < 0) minutes = 0;
    // Days and the rest separately, so no sum can overflow.
    int64_t days = minutes / MinutesPerDay;
    int64_t at = start + minutes % MinutesPerDay;
    if (at >= MinutesPerDay) {
        at -= MinutesPerDay;
        ++days;
    }
    std::string text = TwoDigits(at / 60) + ":" + TwoDigits(at % 60);
    if (days == 1) text += " tomorrow";
    if (days > 1) text += " in " + std::to_string(days) + " days";
    return text;
}

std::string AffordableText(const AffordableWhen& when, int minuteOfDay) {
    switch (when.state) {
        case Affordability::Now:
            return "now";
        case Affordability::Later:
            return InAt("", when.minutes, minuteOfDay);
        case Affordability::NotWithStorage:
            return "not with this storage";
        case Affordability::Never:
            return "never at this production";
        case Affordability::Unknown:
            break;
    }
    return UnknownText;
}

std::string StoreForecastText(const StoreForecast& forecast, int minuteOfDay) {
    switch (forecast.trend) {
        case StoreTrend::Full:
            return "full";
        case StoreTrend::FillsIn:
            return InAt("full ", forecast.minutes, minuteOfDay);
        case StoreTrend::Empty:
            return "empty";
        case StoreTrend::EmptiesIn:
            return InAt("empty ", forecast.minutes, minuteOfDay);
        case StoreTrend::Steady:
            return "steady";
        case StoreTrend::Unknown:
            break;
    }
    return UnknownText;
}

std::string StoreForecastLines(const Village& village, int minuteOfDay) {
    std::string text;
    for (const ResourceStock& stock : village.stocks) {
        if (!text.empty()) text += "\n";
        text += stock.name + ": " + StoreForecastText(ForecastStore(stock), minuteOfDay);
    }
    return text;
}

std::string FigureText(const std::optional<int64_t>& value) {
    return value ? std::to_string(*value) : UnknownText;
}

std::string BuildTimeText(const std::optional<int64_t>& seconds) {
    if (!seconds || *seconds < 0) return UnknownText;
    return std::to_string(*seconds / 3600) + ":" + TwoDigits(*seconds / 60 % 60) + ":" +
           TwoDigits(*seconds % 60);
}
