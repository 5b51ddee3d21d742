#pragma once
// What the session layer asks of the front end that runs it: a way to run
// work on the model's thread (the GUI thread), now or later. The GUI gives
// one over its event loop; tests give one over a clock they set.

#include <cstdint>
#include <functional>
#include <memory>

class Scheduler {
public:
    /// A task planned for later; destroying the handle or Cancel drops it.
    class Timer {
    public:
        virtual ~Timer() = default;
        /// The task will not run (a no-op once it has run).
        virtual void Cancel() = 0;
    };

    virtual ~Scheduler() = default;
    /// Runs the task on the model's thread soon; may be called from any thread.
    virtual void Post(std::function<void()> task) = 0;
    /// Runs the task on the model's thread once `seconds` have passed by the
    /// program's clock (base/clock.h); called on the model's thread.
    virtual std::unique_ptr<Timer> After(int64_t seconds, std::function<void()> task) = 0;
};
