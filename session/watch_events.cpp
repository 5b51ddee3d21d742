#include "session/watch_events.h"

#include <utility>

#include "base/translate.h"
#include "game/affordability.h"
#include "game/duration_text.h"
#include "game/forecast_text.h"
#include "game/overview_text.h"
#include "game/text_number.h"
#include "game/upgrade_step.h"

namespace {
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
        // TRANSLATORS: %s is the game's name of a resource.
        notices.push_back({Fill(Tr("%s is full"), {stock.name}),
                           // TRANSLATORS: the resource, then the village.
                           Fill(Tr("The %s store of %s is full."), {stock.name, villageName_})});
        return;
    }
    // TRANSLATORS: %s is the game's name of a resource.
    notices.push_back({Fill(Tr("%s is nearly full"), {stock.name}),
                       // TRANSLATORS: the resource, the village, how long until then (such as
                       // "25 min") and the time of day (such as "21:40" or "21:40 tomorrow").
                       Fill(Tr("The %s store of %s will be full in %s (at %s)."),
                            {stock.name, villageName_, MinutesText(forecast.minutes),
                             ClockText(minuteOfDay, forecast.minutes)})});
}

void WatchEvents::CheckRunningOut(const ResourceStock& stock, int minuteOfDay,
                                  std::vector<WatchNotice>& notices) {
    const StoreForecast forecast = ForecastStore(stock);
    if (forecast.trend == StoreTrend::Unknown) return;
    if (!EmptyWithin(forecast, EmptyPassedMinutes)) runningOutTold_ = false;
    if (!EmptyWithin(forecast, EmptySoonMinutes) || runningOutTold_) return;
    runningOutTold_ = true;
    if (forecast.trend == StoreTrend::Empty) {
        // TRANSLATORS: %s is the game's name of the crop resource.
        notices.push_back({Fill(Tr("%s has run out"), {stock.name}),
                           // TRANSLATORS: the crop resource, then the village.
                           Fill(Tr("The %s of %s has run out: more is eaten than grown."),
                                {stock.name, villageName_})});
        return;
    }
    // TRANSLATORS: %s is the game's name of the crop resource.
    notices.push_back({Fill(Tr("%s runs out soon"), {stock.name}),
                       // TRANSLATORS: the crop resource, the village, how long until then
                       // (such as "25 min") and the time of day (such as "21:40").
                       Fill(Tr("The %s of %s will run out in %s (at %s)."),
                            {stock.name, villageName_, MinutesText(forecast.minutes),
                             ClockText(minuteOfDay, forecast.minutes)})});
}

void WatchEvents::CheckFirstStep(const Village& village,
                                 const std::optional<QueueStepCost>& firstStep,
                                 std::vector<WatchNotice>& notices) {
    if (!firstStep || stepTold_ == firstStep->label) return;
    if (WhenAffordable(firstStep->cost, village.stocks).state != Affordability::Now) return;
    stepTold_ = firstStep->label;
    // TRANSLATORS: the village, then the step, such as "Woodcutter (3) to level 4".
    notices.push_back({Tr("Upgrade affordable"),
                       Fill(Tr("%s can pay for the first step of the build queue now: %s."),
                            {villageName_, firstStep->label})});
}

std::optional<QueueStepCost> FirstQueueStepCost(const Village& village,
                                                const std::vector<QueueItem>& queue) {
    if (queue.empty()) return std::nullopt;
    const QueueItem& row = queue.front();
    const std::optional<UpgradeStep> step =
        FirstStepToward(village, row.resourceType, AtoiText(row.targetLevel));
    if (!step) return std::nullopt;
    // TRANSLATORS: the field, such as "Woodcutter (3)", then the level it is raised to.
    return QueueStepCost{Fill(Tr("%s to level %s"), {FieldName(step->field), step->nextLevel}),
                         step->figures.cost};
}
