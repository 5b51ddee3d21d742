/*
 * Runs tasks and timers on the caller's thread, against a clock that stands still until Advance
 * moves it. Post may be called from other threads, so the task queue has a mutex and a condition
 * variable that wakes RunUntil; the timer list has no lock, so After, Advance and handle cancels
 * belong on one thread. A timer's Entry is owned by the list and watched weakly by its Handle.
 * Advance runs no posted tasks and RunUntil runs no timers, so a test whose timer posts work needs
 * both, in that order.
 */
#include "support/manual_scheduler.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <utility>

// Dropping the handle cancels the timer, so a caller that ignores what After returns gets no run.
// The weak pointer makes a cancel after the timer has run, or after the scheduler is gone, do
// nothing.
class ManualScheduler::Handle : public Scheduler::Timer {
public:
    explicit Handle(std::weak_ptr<Entry> entry) : entry_(std::move(entry)) {}
    ~Handle() override { Cancel(); }
    void Cancel() override {
        if (const std::shared_ptr<Entry> entry = entry_.lock()) entry->cancelled = true;
    }

private:
    std::weak_ptr<Entry> entry_;
};

ManualScheduler::ManualScheduler(UnixSeconds start)
    : now_(std::make_shared<std::atomic<UnixSeconds>>(start)) {
    // Worker threads read the clock too: the value is atomic, and the source
    // holds it alive for as long as anyone may call it.
    SetWallClockSource([now = now_] { return now->load(); });
}

ManualScheduler::~ManualScheduler() { SetWallClockSource({}); }

void ManualScheduler::Post(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    posted_.notify_all();
}

std::unique_ptr<Scheduler::Timer> ManualScheduler::After(int64_t seconds,
                                                         std::function<void()> task) {
    auto entry = std::make_shared<Entry>();
    // A negative delay counts as zero. Such a timer is due at once but still waits for the next
    // Advance, for which Advance(0) is enough.
    entry->due = now_->load() + std::max<int64_t>(0, seconds);
    entry->order = planned_++;
    entry->task = std::move(task);
    timers_.push_back(entry);
    return std::make_unique<Handle>(entry);
}

UnixSeconds ManualScheduler::Now() const { return now_->load(); }

std::shared_ptr<ManualScheduler::Entry> ManualScheduler::NextDue(UnixSeconds until) {
    // Cancelling only marks an entry; it leaves the list here.
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [](const auto& entry) { return entry->cancelled; }),
                  timers_.end());
    // Timers due in the same second run in the order they were planned.
    auto next = std::min_element(timers_.begin(), timers_.end(), [](const auto& a, const auto& b) {
        return a->due != b->due ? a->due < b->due : a->order < b->order;
    });
    if (next == timers_.end() || (*next)->due > until) return nullptr;
    std::shared_ptr<Entry> entry = *next;
    timers_.erase(next);
    return entry;
}

void ManualScheduler::Advance(int64_t seconds) {
    const UnixSeconds until = now_->load() + seconds;
    while (const std::shared_ptr<Entry> entry = NextDue(until)) {
        // The task sees its own due time as the present. From 1000, Advance(60) runs a timer due
        // at 1020 with the clock at 1020, and one which that task plans 30 seconds ahead runs at
        // 1050 in the same call.
        now_->store(std::max(now_->load(), entry->due));
        // Moved out first: the task may drop or replace its own handle.
        std::function<void()> task = std::move(entry->task);
        entry->cancelled = true;
        task();
    }
    now_->store(until);
}

// The limit is real time, not this scheduler's clock. Each task runs with the mutex released, so
// it may call Post itself.
bool ManualScheduler::RunUntil(const std::function<bool()>& done, int limitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        if (done()) return true;
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!posted_.wait_until(lock, deadline, [this] { return !tasks_.empty(); }))
                return done();
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

size_t ManualScheduler::PendingTimers() const {
    return static_cast<size_t>(std::count_if(timers_.begin(), timers_.end(),
                                             [](const auto& entry) { return !entry->cancelled; }));
}
