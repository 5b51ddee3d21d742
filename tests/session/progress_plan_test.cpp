// A flow's declared steps and units, turned into the display's 0 to 100.
#include "session/progress_plan.h"

#include <gtest/gtest.h>

#include "session_fixture.h"

namespace {

// The weights add up to 10, so one weight is worth 10 points and the steps begin at 0, 20 and 90.
const std::vector<ProgressStep> kThreeSteps = {{"First", 2}, {"Middle", 7}, {"Last", 1}};

TEST(ProgressPlan, EachStepBeginsWhereTheWeightsBeforeItEnd) {
    RecordingObserver observer;
    ProgressPlan plan({{"Page", 1}, {"Post", 6}, {"Cookie", 1}, {"Profile", 2}}, observer);
    EXPECT_EQ(plan.Value(), 0) << "the first step is under way from the start";
    plan.Begin(1);
    plan.Begin(2);
    plan.Begin(3);
    EXPECT_EQ(observer.steps, (std::vector<std::pair<int, std::string>>{
                                  {10, "Post"}, {70, "Cookie"}, {80, "Profile"}}));
}

TEST(ProgressPlan, UnitsShareTheirStepAndKeepItsText) {
    RecordingObserver observer;
    ProgressPlan plan(kThreeSteps, observer);
    plan.Begin(1, 4);
    for (int i = 0; i < 4; ++i) plan.UnitDone();
    plan.Begin(2);
    EXPECT_EQ(observer.Values(), std::vector<int>({20, 37, 55, 72, 90, 90}));
    EXPECT_EQ(observer.steps[1].second, "") << "a unit keeps the step's text";
}

TEST(ProgressPlan, NeverPassesItsStepNorTheEnd) {
    RecordingObserver observer;
    ProgressPlan plan(kThreeSteps, observer);
    plan.Begin(1, 2);
    for (int i = 0; i < 5; ++i) plan.UnitDone();
    EXPECT_EQ(plan.Value(), 90) << "units beyond the declared ones count for nothing";
    // With no units there is nothing to divide the step by, so UnitDone must leave the value
    // alone.
    plan.Begin(1, 0);
    plan.UnitDone();
    EXPECT_EQ(plan.Value(), 20) << "a step of no units stays at its start";
    plan.Begin(7);
    EXPECT_EQ(observer.steps.back(), std::make_pair(90, std::string("Last")))
        << "a step past the plan is its last";
    // Begin without a count declares one unit, so a single UnitDone completes the last step.
    plan.UnitDone();
    EXPECT_EQ(plan.Value(), 100);
}

}  // namespace
