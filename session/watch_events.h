#pragma once
// Which moments of a watched village deserve a desktop notice: a store full or
// about to be, the fourth stock (crop) about to run out, the build queue's first
// row affordable. Each at most once, until it has passed.

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/records.h"
#include "queue/queue_item.h"

/// What a notice says; the body is a whole sentence, fit for a status line too.
struct WatchNotice {
    std::string summary;
    std::string body;
};

/// The first step of the build queue's first row: what it is and what it costs.
struct QueueStepCost {
    std::string label;                           ///< "Woodcutter (Field 3) to level 6"
    std::array<std::optional<int64_t>, 4> cost;  ///< wood, clay, iron, crop
};

/// The first step the queue's first row takes on the village (the field that
/// raising picks first, to its next level); none when the queue is empty or
/// no field is below the row's level.
std::optional<QueueStepCost> FirstQueueStepCost(const Village& village,
                                                const std::vector<QueueItem>& queue);

/// A store counts as about full this many minutes before it is.
constexpr int64_t FullSoonMinutes = 15;
/// The fourth stock counts as running out this many minutes before it does.
constexpr int64_t EmptySoonMinutes = 60;

/// Remembers what was told about one village.
class WatchEvents {
public:
    explicit WatchEvents(std::string villageName);

    /// The notices the village's stocks and the queue's first step call for now
    /// that were not given before; minuteOfDay is the local time for "at 14:17".
    std::vector<WatchNotice> Check(const Village& village,
                                   const std::optional<QueueStepCost>& firstStep, int minuteOfDay);

private:
    void CheckStore(const ResourceStock& stock, size_t index, int minuteOfDay,
                    std::vector<WatchNotice>& notices);
    void CheckRunningOut(const ResourceStock& stock, int minuteOfDay,
                         std::vector<WatchNotice>& notices);
    void CheckFirstStep(const Village& village, const std::optional<QueueStepCost>& firstStep,
                        std::vector<WatchNotice>& notices);

    std::string villageName_;
    std::set<size_t> fullTold_;  ///< stores whose fullness was told and has not passed
    bool runningOutTold_ = false;
    std::optional<std::string> stepTold_;  ///< the first step told affordable
};
