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
    /// Runs the task on the model's thread soon, in the order posted; may be
    /// called from any thread, also while the task's sender is going away (the
    /// task itself checks whether it is still wanted).
    virtual void Post(std::function<void()> task) = 0;
    /// Runs the task on the model's thread once `seconds` have passed by the
    /// program's clock (base/clock.h); called on the model's thread. The task
    /// may destroy or replace its own handle while it runs.
    virtual std::unique_ptr<Timer> After(int64_t seconds, std::function<void()> task) = 0;
};
