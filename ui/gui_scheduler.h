#pragma once
// The session layer's Scheduler over the toolkit's event loop: posted work
// through the application's CallAfter, later work through one-shot timers.

#include <memory>
#include <vector>

#include "session/scheduler.h"

class GuiScheduler : public Scheduler {
public:
    GuiScheduler();
    /// Timers not yet run are dropped.
    ~GuiScheduler() override;
    GuiScheduler(const GuiScheduler&) = delete;
    GuiScheduler& operator=(const GuiScheduler&) = delete;

    void Post(std::function<void()> task) override;
    std::unique_ptr<Timer> After(int64_t seconds, std::function<void()> task) override;

    /// Timers planned and not yet run nor cancelled.
    size_t PendingTimers() const;

private:
    class OneShot;
    class Handle;
    /// Lets go of timers that ran or were cancelled, except one still inside its task.
    void Reap();

    /// The scheduler owns its timers: a task that drops its own handle must not
    /// delete the timer the toolkit is still calling.
    std::vector<std::shared_ptr<OneShot>> timers_;
};
