#include "session/watch_events.h"

#include <utility>

#include "game/affordability.h"
#include "game/forecast_text.h"
#include "game/overview_text.h"
#include "game/text_number.h"
#include "game/upgrade_step.h"

namespace {
constexpr size_t StockCount = 4;
constexpr size_t CropStock = 3;
// A told moment is told again only once it has clearly passed, so that a
// reading a little below the last one does not repeat it.
constexpr int64_t FullPassedMinutes = 60;
constexpr int64_t EmptyPassedMinutes = 120;

bool FullWithin(const StoreForecast& forecast, int64_t minutes) {
    return forecast.trend == StoreTrend::Full ||
           (forecast.trend == StoreTrend::FillsIn && forecast.minutes <= minutes);
}

bool EmptyWithin(const StoreForecast& forecast, int64_t minutes) {
    return forecast.trend == StoreTrend::Empty ||
           (forecast.trend == StoreTrend::EmptiesIn && forecast.minutes <= minutes);
}
}  // namespace

WatchEvents::WatchEvents(std::string villageName) : villageName_(std::move(villageName)) {}

std::vector<WatchNotice> WatchEvents::Check(const Village& village,
                                            const std::optional<QueueStepCost>& firstStep,
                                            int minuteOfDay) {
    std::vector<WatchNotice> notices;
    for (size_t i = 0; i < village.stocks.size() && i < StockCount; ++i)
        CheckStore(village.stocks[i], i, minuteOfDay, notices);
    if (village.stocks.size() > CropStock)
        CheckRunningOut(village.stocks[CropStock], minuteOfDay, notices);
    CheckFirstStep(village, firstStep, notices);
    return notices;
}

void WatchEvents::CheckStore(const ResourceStock& stock, size_t index, int minuteOfDay,
                             std::vector<WatchNotice>& notices) {
    const StoreForecast forecast = ForecastStore(stock);
    if (forecast.trend == StoreTrend::Unknown) return;
    if (!FullWithin(forecast, FullPassedMinutes)) fullTold_.erase(index);
    if (!FullWithin(forecast, FullSoonMinutes) || fullTold_.count(index)) return;
    fullTold_.insert(index);
    if (forecast.trend == StoreTrend::Full) {
        notices.push_back({stock.name + " is full",
                           "The " + stock.name + " store of " + villageName_ + " is full."});
        return;
    }
    notices.push_back({stock.name + " is nearly full",
                       "The " + stock.name + " store of " + villageName_ + " will be full " +
                           InAtText(forecast.minutes, minuteOfDay) + "."});
}

void WatchEvents::CheckRunningOut(const ResourceStock& stock, int minuteOfDay,
                                  std::vector<WatchNotice>& notices) {
    const StoreForecast forecast = ForecastStore(stock);
    if (forecast.trend == StoreTrend::Unknown) return;
    if (!EmptyWithin(forecast, EmptyPassedMinutes)) runningOutTold_ = false;
    if (!EmptyWithin(forecast, EmptySoonMinutes) || runningOutTold_) return;
    runningOutTold_ = true;
    if (forecast.trend == StoreTrend::Empty) {
        notices.push_back(
            {stock.name + " has run out", "The " + stock.name + " of " + villageName_ +
                                              " has run out: more is eaten than grown."});
        return;
    }
    notices.push_back({stock.name + " runs out soon",
                       "The " + stock.name + " of " + villageName_ + " will run out " +
                           InAtText(forecast.minutes, minuteOfDay) + "."});
}

void WatchEvents::CheckFirstStep(const Village& village,
                                 const std::optional<QueueStepCost>& firstStep,
                                 std::vector<WatchNotice>& notices) {
    if (!firstStep || stepTold_ == firstStep->label) return;
    if (WhenAffordable(firstStep->cost, village.stocks).state != Affordability::Now) return;
    stepTold_ = firstStep->label;
    notices.push_back({"Upgrade affordable", villageName_ +
                                                 " can pay for the first step of the build "
                                                 "queue now: " +
                                                 firstStep->label + "."});
}

std::optional<QueueStepCost> FirstQueueStepCost(const Village& village,
                                                const std::vector<QueueItem>& queue) {
    if (queue.empty()) return std::nullopt;
    const QueueItem& row = queue.front();
    const std::optional<UpgradeStep> step =
        FirstStepToward(village, row.resourceType, AtoiText(row.targetLevel));
    if (!step) return std::nullopt;
    return QueueStepCost{FieldName(step->field) + " to level " + step->nextLevel,
                         step->figures.cost};
}
