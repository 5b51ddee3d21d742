#include "session/stock_readout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/translate.h"
#include "game/duration_text.h"
#include "game/forecast_text.h"
#include "game/stock_curve.h"
#include "game/upgrade_step.h"

namespace {
/// The whole amount, held inside 64 bits: a hostile page's figures must not overflow.
std::optional<int64_t> Whole(double amount) {
    constexpr double Most = 9.2e18;
    if (std::isnan(amount)) return std::nullopt;
    if (amount >= Most) return std::numeric_limits<int64_t>::max();
    if (amount <= -Most) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(std::floor(amount));
}

/// The amount the straight line from a to b gives at time t.
double Between(UnixSeconds ta, double a, UnixSeconds tb, double b, UnixSeconds t) {
    if (tb <= ta) return b;
    return a + (b - a) * static_cast<double>(t - ta) / static_cast<double>(tb - ta);
}

std::optional<int64_t> PastAmount(const Village& village, const std::vector<StockReading>& history,
                                  UnixSeconds now, UnixSeconds at, size_t index) {
    const StockReading* before = nullptr;
    const StockReading* after = nullptr;
    for (const StockReading& reading : history) {
        if (reading.time > now) continue;
        if (reading.time <= at && (!before || reading.time >= before->time)) before = &reading;
        if (reading.time >= at && (!after || reading.time < after->time)) after = &reading;
    }
    if (!before) return std::nullopt;
    const double from = static_cast<double>(before->amount[index]);
    if (after)
        return Whole(Between(before->time, from, after->time,
                             static_cast<double>(after->amount[index]), at));
    // After the last reading: on towards the amount now, when it is known.
    if (index >= village.stocks.size()) return std::nullopt;
    const std::optional<double> current = ForecastAmount(village.stocks[index], 0);
    if (!current) return std::nullopt;
    return Whole(Between(before->time, from, now, *current, at));
}

/// "Now (10:00)", "2 h 30 min ago (07:30)", "In 6 h (16:00 tomorrow)".
std::string WhenText(int64_t minutes, UnixSeconds now) {
    const int minuteOfDay = LocalMinuteOfDay(now);
    // TRANSLATORS: %s is the time of day now, such as "10:00".
    if (minutes == 0) return Fill(Tr("Now (%s)"), {ClockText(minuteOfDay, 0)});
    if (minutes > 0)
        // TRANSLATORS: how long from now (such as "6 h"), then the time of day (such as
        // "16:00" or "16:00 tomorrow").
        return Fill(Tr("In %s (%s)"), {MinutesText(minutes), ClockText(minuteOfDay, minutes)});
    const std::string ago = MinutesText(-minutes);
    const std::string clock = LocalClockText(now + minutes * 60);
    // TRANSLATORS: how long ago (such as "2 h 30 min"), then the time of day yesterday.
    if (minuteOfDay + minutes < 0) return Fill(Tr("%s ago (%s yesterday)"), {ago, clock});
    // TRANSLATORS: how long ago (such as "2 h 30 min"), then the time of day.
    return Fill(Tr("%s ago (%s)"), {ago, clock});
}
}  // namespace

StockReadout ReadoutAt(const Village& village, const std::vector<StockReading>& history,
                       UnixSeconds now, int64_t minutes) {
    StockReadout readout;
    readout.minutes = std::max(-MinutesPerDay, std::min(MinutesPerDay, minutes));
    for (size_t i = 0; i < StockCount; ++i) {
        if (readout.minutes >= 0) {
            if (i >= village.stocks.size()) continue;
            const std::optional<double> amount =
                ForecastAmount(village.stocks[i], static_cast<double>(readout.minutes));
            if (amount) readout.amount[i] = Whole(*amount);
        } else {
            readout.amount[i] = PastAmount(village, history, now, now + readout.minutes * 60, i);
        }
    }
    return readout;
}

std::string ReadoutText(const StockReadout& readout, const Village& village, UnixSeconds now) {
    const std::string when = WhenText(readout.minutes, now);
    bool any = false;
    std::string amounts;
    for (size_t i = 0; i < readout.amount.size(); ++i) {
        amounts += "\n" + StockNameOf(village.stocks, i) + " " +
                   (readout.amount[i] ? std::to_string(*readout.amount[i]) : UnknownText);
        any = any || readout.amount[i].has_value();
    }
    // TRANSLATORS: %s is the moment, such as "2 h 30 min ago (07:30)".
    return any ? when + ":" + amounts : Fill(Tr("%s: not read then"), {when});
}
