#include "session/account_overview.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "base/translate.h"
#include "base/utf8_text.h"
#include "game/affordability.h"
#include "game/duration_text.h"
#include "game/forecast_text.h"
#include "game/stock_curve.h"
#include "game/upgrade_step.h"

namespace {
/// The stock moved on by `minutes` of production, as the ticker would take it.
ResourceStock MovedOn(const ResourceStock& stock, double minutes) {
    const std::optional<double> amount = ForecastAmount(stock, minutes);
    if (!amount) return stock;
    constexpr double Most = 9.0e18;  // a hostile page's figures must not overflow
    ResourceStock moved = stock;
    moved.amount =
        std::to_string(static_cast<int64_t>(std::floor(std::clamp(*amount, -Most, Most))));
    return moved;
}

/// "750/800 (93%)"; without the share when a figure is not a number.
std::string StockCell(const ResourceStock& stock) {
    const StockFigures figures = ReadStockFigures(stock);
    std::string text = DisplayUtf8(stock.amount) + "/" + DisplayUtf8(stock.capacity);
    if (!figures.amount || !figures.capacity || *figures.capacity <= 0) return text;
    const __int128 percent = static_cast<__int128>(*figures.amount) * 100 / *figures.capacity;
    const __int128 most = std::numeric_limits<int64_t>::max();
    const int64_t shown = static_cast<int64_t>(std::clamp(percent, -most, most));
    return text + " (" + std::to_string(shown) + "%)";
}

/// True when `a` comes before `b`: earlier, then the village earlier in the
/// account, then the crop before a store, then the stock earlier on the page.
bool Before(const StoreMoment& a, const StoreMoment& b) {
    const auto key = [](const StoreMoment& m) {
        return std::make_tuple(m.minutes, m.village, m.kind == StoreMoment::Kind::RunsOut ? 0 : 1,
                               m.stock);
    };
    return key(a) < key(b);
}

void KeepEarlier(std::optional<StoreMoment>& earliest, const std::optional<StoreMoment>& moment) {
    if (moment && (!earliest || Before(*moment, *earliest))) earliest = moment;
}

std::optional<StoreMoment> FirstFull(const std::vector<ResourceStock>& stocks, size_t village) {
    std::optional<StoreMoment> first;
    for (size_t i = 0; i < stocks.size() && i < StockCount; ++i) {
        const StoreForecast forecast = ForecastStore(stocks[i]);
        if (forecast.trend != StoreTrend::Full && forecast.trend != StoreTrend::FillsIn) continue;
        KeepEarlier(first, StoreMoment{StoreMoment::Kind::Full, village, i, forecast.minutes,
                                       forecast.trend == StoreTrend::Full});
    }
    return first;
}

std::optional<StoreMoment> CropRunsOut(const std::vector<ResourceStock>& stocks, size_t village) {
    if (stocks.size() <= CropStock) return std::nullopt;
    const StoreForecast forecast = ForecastStore(stocks[CropStock]);
    if (forecast.trend != StoreTrend::Empty && forecast.trend != StoreTrend::EmptiesIn)
        return std::nullopt;
    return StoreMoment{StoreMoment::Kind::RunsOut, village, CropStock, forecast.minutes,
                       forecast.trend == StoreTrend::Empty};
}

std::string ResourceName(const std::vector<ResourceStock>& stocks, size_t index) {
    return DisplayUtf8(StockNameOf(stocks, index));
}

std::string FirstFullText(const std::optional<StoreMoment>& moment,
                          const std::vector<ResourceStock>& stocks, int minuteOfDay) {
    if (!moment) return UnknownText;
    const std::string resource = ResourceName(stocks, moment->stock);
    // TRANSLATORS: %s is a resource as the game names it, "Clay".
    if (moment->already) return Fill(Tr("%s is full"), {resource});
    // TRANSLATORS: a resource, a duration ("2 h 5 min") and a time of day ("23:05").
    return Fill(Tr("%1$s full in %2$s (at %3$s)"),
                {resource, MinutesText(moment->minutes), ClockText(minuteOfDay, moment->minutes)});
}

std::string CropText(const std::optional<StoreMoment>& moment, int minuteOfDay) {
    if (!moment) return UnknownText;
    if (moment->already) return Tr("has run out");
    return InAtText(moment->minutes, minuteOfDay);
}

/// "14:05", "14:05 yesterday", "14:05, 3 days ago".
std::string ReadTimeText(UnixSeconds at, UnixSeconds now) {
    std::string time = LocalClockText(at);
    const UnixSeconds today = LocalMomentAt(now, 0);
    if (at >= today) return time;
    const int64_t days = 1 + (today - at - 1) / SecondsPerDay;
    // TRANSLATORS: %s is a time of day, "14:05".
    if (days == 1) return Fill(Tr("%s yesterday"), {time});
    // TRANSLATORS: a time of day ("14:05"), then a count of days.
    return Fill(
        TrPlural("%1$s, %2$s day ago", "%1$s, %2$s days ago", static_cast<unsigned long>(days)),
        {time, std::to_string(days)});
}

std::string LastReadText(const VillageStatus& status, UnixSeconds now) {
    std::string read = status.readAt ? ReadTimeText(*status.readAt, now) : Tr("not read yet");
    if (!status.failedAt) return read;
    // TRANSLATORS: when the stocks were last read ("14:05", "not read yet"), then a time of day.
    return Fill(Tr("%1$s; failed at %2$s"), {read, ReadTimeText(*status.failedAt, now)});
}

std::string NextText(const std::optional<StoreMoment>& next, const std::vector<Village>& villages,
                     bool anyRead, int minuteOfDay) {
    if (!anyRead) return Tr("Next: nothing is known until a village is read");
    if (!next) return Tr("Next: nothing fills up or runs out");
    const Village& village = villages[next->village];
    const std::string resource = ResourceName(village.stocks, next->stock);
    const std::string name = DisplayUtf8(village.name);
    const bool full = next->kind == StoreMoment::Kind::Full;
    // TRANSLATORS: a resource as the game names it ("Lumber"), then a village.
    if (next->already && full) return Fill(Tr("Now: %1$s is full in %2$s"), {resource, name});
    // TRANSLATORS: a resource as the game names it ("Crop"), then a village.
    if (next->already) return Fill(Tr("Now: %1$s has run out in %2$s"), {resource, name});
    const std::string time = ClockText(minuteOfDay, next->minutes);
    // TRANSLATORS: a resource ("Lumber"), a village, a time of day ("23:05", "02:10 tomorrow").
    if (full) return Fill(Tr("Next: %1$s full in %2$s at %3$s"), {resource, name, time});
    // TRANSLATORS: a resource ("Crop"), a village, a time of day ("23:05", "02:10 tomorrow").
    return Fill(Tr("Next: %1$s runs out in %2$s at %3$s"), {resource, name, time});
}

/// Named after the stocks of the first village read; plain names before.
std::array<std::string, 8> Headings(const std::vector<Village>& villages,
                                    const std::vector<VillageOverviewRow>& rows) {
    std::vector<ResourceStock> named;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].read) {
            named = villages[i].stocks;
            break;
        }
    // TRANSLATORS: %s is the crop as the game names it, "Crop".
    std::string cropRunsOut = Fill(Tr("%s runs out"), {ResourceName(named, CropStock)});
    return {Tr("Village"),
            ResourceName(named, 0),
            ResourceName(named, 1),
            ResourceName(named, 2),
            ResourceName(named, CropStock),
            Tr("First store full"),
            cropRunsOut,
            Tr("Last read")};
}
}  // namespace

AccountOverview OverviewOf(const std::vector<Village>& villages,
                           const std::vector<VillageStatus>& statuses, UnixSeconds now) {
    AccountOverview overview;
    const int minuteOfDay = LocalMinuteOfDay(now);
    bool anyRead = false;
    for (size_t v = 0; v < villages.size(); ++v) {
        const VillageStatus status = v < statuses.size() ? statuses[v] : VillageStatus{};
        VillageOverviewRow row;
        row.village = DisplayUtf8(villages[v].name);
        row.read = status.readAt.has_value() && !villages[v].stocks.empty();
        row.lastRead = LastReadText(status, now);
        if (row.read) {
            const double minutes =
                now > *status.readAt ? static_cast<double>(now - *status.readAt) / 60.0 : 0.0;
            std::vector<ResourceStock> stocks;
            for (const ResourceStock& stock : villages[v].stocks)
                stocks.push_back(MovedOn(stock, minutes));
            for (size_t i = 0; i < stocks.size() && i < StockCount; ++i)
                row.stocks[i] = StockCell(stocks[i]);
            const std::optional<StoreMoment> full = FirstFull(stocks, v);
            const std::optional<StoreMoment> crop = CropRunsOut(stocks, v);
            row.firstFull = FirstFullText(full, stocks, minuteOfDay);
            row.cropRunsOut = CropText(crop, minuteOfDay);
            KeepEarlier(overview.next, full);
            KeepEarlier(overview.next, crop);
            anyRead = true;
        }
        overview.rows.push_back(row);
    }
    overview.headings = Headings(villages, overview.rows);
    overview.nextText = NextText(overview.next, villages, anyRead, minuteOfDay);
    return overview;
}

std::array<std::string, 8> OverviewCells(const VillageOverviewRow& row) {
    return {row.village,   row.stocks[0], row.stocks[1],   row.stocks[2],
            row.stocks[3], row.firstFull, row.cropRunsOut, row.lastRead};
}
