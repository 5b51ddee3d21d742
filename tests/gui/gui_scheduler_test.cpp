// The watch's scheduler over the toolkit: posts from any thread run on the GUI
// thread in order, timers run once their time has passed, a dropped handle
// cancels, and a task may drop or replace its own handle.
#include "ui/gui_scheduler.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "gui/gui_test_support.h"

namespace {

TEST(GuiScheduler, PostsFromAnotherThreadRunOnTheGuiThreadInOrder) {
    GuiScheduler scheduler;
    const std::thread::id gui = std::this_thread::get_id();
    std::vector<int> ran;
    bool allOnTheGuiThread = true;
    std::thread poster([&] {
        for (int i = 0; i < 3; ++i)
            scheduler.Post([&, i] {
                allOnTheGuiThread = allOnTheGuiThread && std::this_thread::get_id() == gui;
                ran.push_back(i);
            });
    });
    poster.join();
    ASSERT_TRUE(WaitUntil([&] { return ran.size() == 3; }));
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(allOnTheGuiThread);
}

TEST(GuiScheduler, ATimerRunsOnceAndADroppedOneNever) {
    GuiScheduler scheduler;
    int ran = 0;
    bool dropped = false;
    std::unique_ptr<Scheduler::Timer> cancelled = scheduler.After(0, [&] { dropped = true; });
    cancelled.reset();
    std::unique_ptr<Scheduler::Timer> kept = scheduler.After(1, [&] { ++ran; });
    EXPECT_EQ(scheduler.PendingTimers(), 1u);
    ASSERT_TRUE(WaitUntil([&] { return ran > 0; }));
    PumpEvents();
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(dropped);
    EXPECT_EQ(scheduler.PendingTimers(), 0u);
    kept->Cancel();  // a no-op once it ran
}

TEST(GuiScheduler, ATaskMayReplaceItsOwnHandle) {
    GuiScheduler scheduler;
    std::unique_ptr<Scheduler::Timer> handle;
    int rounds = 0;
    std::function<void()> round = [&] {
        // As the watch plans its next round from inside the last one.
        if (++rounds < 3) handle = scheduler.After(0, round);
    };
    handle = scheduler.After(0, round);
    ASSERT_TRUE(WaitUntil([&] { return rounds == 3; }));
    handle.reset();
    PumpEvents();
    EXPECT_EQ(rounds, 3);
}

}  // namespace
