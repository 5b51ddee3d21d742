#pragma once
// A flow's progress as the steps it declares, each made of units of work (a
// page read is one), turned here and nowhere else into the 0 to 100 that the
// progress display shows.

#include <cstddef>
#include <string>
#include <vector>

#include "session/progress_observer.h"

/// One step of a flow: what the player reads while it runs (Tr), and how long
/// it takes beside the flow's other steps.
struct ProgressStep {
    std::string text;
    int weight = 1;
};

/// Tells the observer where the flow stands. The flow starts in its first step,
/// whose text the display opens with, so that step is not told again.
class ProgressPlan {
public:
    ProgressPlan(std::vector<ProgressStep> steps, ProgressObserver& observer);

    /// The steps before `step` are done and `step`, made of `units` units,
    /// begins: the display moves to its start and shows its text.
    void Begin(size_t step, size_t units = 1);
    /// One more unit of the current step is done; the text stays.
    void UnitDone();
    /// Where the flow stands, from 0 to 100.
    int Value() const;

private:
    std::vector<ProgressStep> steps_;
    ProgressObserver& observer_;
    size_t step_ = 0;
    size_t units_ = 1;
    size_t done_ = 0;
};
