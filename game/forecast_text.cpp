#include "game/forecast_text.h"

#include <cstdio>

#include "base/clock.h"
#include "base/translate.h"
#include "game/duration_text.h"

namespace {

/// Two digits with a leading zero.
std::string TwoDigits(int64_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", static_cast<int>(value % 100));
    return text;
}

}  // namespace

const char* const UnknownText = "-";

/// The text with how long until then and the time of day then.
std::string WithWhen(const std::string& text, int64_t minutes, int minuteOfDay) {
    return Fill(text, {MinutesText(minutes), ClockText(minuteOfDay, minutes)});
}

std::string InAtText(int64_t minutes, int minuteOfDay) {
    // TRANSLATORS: how long until then (such as "25 min"), then the time of day
    // (such as "21:40" or "21:40 tomorrow").
    return WithWhen(Tr("in %s (at %s)"), minutes, minuteOfDay);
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
    // TRANSLATORS: %s is a time of day, such as "21:40".
    if (days == 1) return Fill(Tr("%s tomorrow"), {text});
    if (days > 1)
        // TRANSLATORS: a time of day, such as "21:40", then the number of days from today.
        return Fill(TrPlural("%s in %s day", "%s in %s days", days), {text, std::to_string(days)});
    return text;
}

std::string AffordableText(const AffordableWhen& when, int minuteOfDay) {
    switch (when.state) {
        case Affordability::Now:
            return Tr("now");
        case Affordability::Later:
            return InAtText(when.minutes, minuteOfDay);
        case Affordability::NotWithStorage:
            return Tr("not with this storage");
        case Affordability::Never:
            return Tr("never at this production");
        case Affordability::Unknown:
            break;
    }
    return UnknownText;
}

std::string StoreForecastText(const StoreForecast& forecast, int minuteOfDay) {
    switch (forecast.trend) {
        case StoreTrend::Full:
            return Tr("full");
        case StoreTrend::FillsIn:
            // TRANSLATORS: how long until then (such as "25 min"), then the time of day.
            return WithWhen(Tr("full in %s (at %s)"), forecast.minutes, minuteOfDay);
        case StoreTrend::Empty:
            return Tr("empty");
        case StoreTrend::EmptiesIn:
            // TRANSLATORS: how long until then (such as "25 min"), then the time of day.
            return WithWhen(Tr("empty in %s (at %s)"), forecast.minutes, minuteOfDay);
        case StoreTrend::Steady:
            return Tr("steady");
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
    return DurationText(*seconds);
}
