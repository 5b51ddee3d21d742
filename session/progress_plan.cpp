#include "session/progress_plan.h"

#include <algorithm>
#include <utility>

ProgressPlan::ProgressPlan(std::vector<ProgressStep> steps, ProgressObserver& observer)
    : steps_(std::move(steps)), observer_(observer) {}

void ProgressPlan::Begin(size_t step, size_t units) {
    if (steps_.empty()) return;
    step_ = std::min(step, steps_.size() - 1);
    units_ = units;
    done_ = 0;
    observer_.Step(Value(), steps_[step_].text);
}

void ProgressPlan::UnitDone() {
    done_ = std::min(done_ + 1, units_);
    observer_.Step(Value(), "");
}

int ProgressPlan::Value() const {
    long long before = 0;
    long long total = 0;
    for (size_t i = 0; i < steps_.size(); ++i) {
        if (i < step_) before += steps_[i].weight;
        total += steps_[i].weight;
    }
    if (total <= 0 || step_ >= steps_.size()) return 0;
    // A step of no units stays at its start.
    const auto units = std::max<long long>(static_cast<long long>(units_), 1);
    const auto done = static_cast<long long>(done_);
    return static_cast<int>(100 * (before * units + steps_[step_].weight * done) / (total * units));
}
