#pragma once
// The model's thread for tests and benchmarks: the test's own thread runs the
// posted tasks when it drains them, and the timers when it moves the clock on.
//
//     ManualScheduler scheduler(1'800'000'000);  // the program's clock stands here
//     AccountWatch watch(model, scheduler, notices, options);
//     watch.Start();
//     scheduler.Advance(12 * 60);                // due timers run, in time order
//     ASSERT_TRUE(scheduler.RunUntil([&] { return !watch.Busy(); }));

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "base/clock.h"
#include "session/scheduler.h"
#include "support/event_limit.h"

class ManualScheduler : public Scheduler {
public:
    /// Sets the program's clock (WallClockNow) to `start` and keeps it there
    /// until the test moves it; the destructor brings back the system's.
    explicit ManualScheduler(UnixSeconds start);
    ~ManualScheduler() override;
    ManualScheduler(const ManualScheduler&) = delete;
    ManualScheduler& operator=(const ManualScheduler&) = delete;

    void Post(std::function<void()> task) override;
    std::unique_ptr<Timer> After(int64_t seconds, std::function<void()> task) override;

    UnixSeconds Now() const;
    /// Moves the clock on by `seconds`, running each timer that falls due at its
    /// own time, earliest first (timers they plan run too when they fall due).
    void Advance(int64_t seconds);
    /// Runs posted tasks, waiting for posts from other threads, until `done`
    /// holds; false when it does not hold within limitMs.
    bool RunUntil(const std::function<bool()>& done, int limitMs = kEventLimitMs);
    /// Timers planned and not yet run nor cancelled.
    size_t PendingTimers() const;

private:
    struct Entry {
        UnixSeconds due = 0;
        uint64_t order = 0;
        std::function<void()> task;
        bool cancelled = false;
    };
    class Handle;

    /// The earliest timer due by `until`, or none.
    std::shared_ptr<Entry> NextDue(UnixSeconds until);

    std::shared_ptr<std::atomic<UnixSeconds>> now_;
    std::vector<std::shared_ptr<Entry>> timers_;
    uint64_t planned_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> tasks_;
};
