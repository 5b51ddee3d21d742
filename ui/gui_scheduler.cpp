/*
 * Runs posted tasks from the event loop and delayed ones from one-shot timers. After keeps the
 * OneShot in timers_ and gives the caller a Handle with only a weak reference. Destroying the
 * Handle cancels the task, so the caller must hold it for as long as the task is wanted. Finished
 * timers stay in timers_ until the next After reaps them.
 */
#include "ui/gui_scheduler.h"

#include <wx/app.h>
#include <wx/timer.h>

#include <algorithm>
#include <utility>

namespace {
// wxTimer counts in int milliseconds; a longer wait is taken in parts.
constexpr int64_t LongestPartSeconds = 24 * 60 * 60;
}  // namespace

class GuiScheduler::OneShot : public wxTimer {
public:
    OneShot(int64_t seconds, std::function<void()> task)
        : task_(std::move(task)), secondsLeft_(std::max<int64_t>(0, seconds)) {
        StartPart();
    }

    void Cancel() {
        Stop();
        task_ = nullptr;
        done_ = true;
    }
    // A task may cancel its own timer or call After, which reaps; running_ keeps the timer alive
    // until Notify has returned from the task.
    bool Done() const { return done_ && !running_; }
    bool Pending() const { return !done_; }

    void Notify() override {
        if (secondsLeft_ > 0) {
            StartPart();
            return;
        }
        done_ = true;
        running_ = true;
        // Moved out first: the task may drop or replace its own handle.
        std::function<void()> task = std::move(task_);
        task_ = nullptr;
        if (task) task();
        running_ = false;
    }

private:
    // Takes the next part off secondsLeft_ before starting it, so Notify sees what is still to
    // wait: 200000 seconds run as 86400, 86400 and 27200. A full part is 86,400,000 ms, which fits
    // an int; a wait of zero becomes 1 ms.
    void StartPart() {
        const int64_t part = std::min(secondsLeft_, LongestPartSeconds);
        secondsLeft_ -= part;
        StartOnce(std::max(1, static_cast<int>(part * 1000)));
    }

    std::function<void()> task_;
    int64_t secondsLeft_;
    bool done_ = false;
    bool running_ = false;
};

class GuiScheduler::Handle : public Scheduler::Timer {
public:
    explicit Handle(std::weak_ptr<OneShot> timer) : timer_(std::move(timer)) {}
    ~Handle() override { Cancel(); }
    void Cancel() override {
        // The lock fails once the timer is reaped or the scheduler is gone, so a Handle may
        // outlive both.
        if (const std::shared_ptr<OneShot> timer = timer_.lock()) timer->Cancel();
    }

private:
    std::weak_ptr<OneShot> timer_;
};

GuiScheduler::GuiScheduler() = default;

GuiScheduler::~GuiScheduler() {
    for (const std::shared_ptr<OneShot>& timer : timers_) timer->Cancel();
}

void GuiScheduler::Post(std::function<void()> task) {
    if (wxTheApp) wxTheApp->CallAfter(std::move(task));
}

std::unique_ptr<Scheduler::Timer> GuiScheduler::After(int64_t seconds, std::function<void()> task) {
    Reap();
    auto timer = std::make_shared<OneShot>(seconds, std::move(task));
    timers_.push_back(timer);
    return std::make_unique<Handle>(timer);
}

void GuiScheduler::Reap() {
    timers_.erase(
        std::remove_if(timers_.begin(), timers_.end(),
                       [](const std::shared_ptr<OneShot>& timer) { return timer->Done(); }),
        timers_.end());
}

size_t GuiScheduler::PendingTimers() const {
    return static_cast<size_t>(
        std::count_if(timers_.begin(), timers_.end(),
                      [](const std::shared_ptr<OneShot>& timer) { return timer->Pending(); }));
}
