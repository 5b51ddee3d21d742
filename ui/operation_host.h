#pragma once
// What the program's long operations share: whether one is under way, and
// the background work still running, which ends with its host.

#include <any>
#include <functional>
#include <memory>

#include "base/cancel_token.h"

class OperationHost {
public:
    OperationHost();
    /// Closes: background work is cancelled and waited for.
    ~OperationHost();
    OperationHost(const OperationHost&) = delete;
    OperationHost& operator=(const OperationHost&) = delete;

    /// True while no operation is under way.
    bool IsIdle() const { return underWay_ == 0; }

    /// Marks an operation under way for as long as it lives.
    class UnderWay {
    public:
        explicit UnderWay(OperationHost& host) : host_(host) { ++host_.underWay_; }
        ~UnderWay() { --host_.underWay_; }
        UnderWay(const UnderWay&) = delete;
        UnderWay& operator=(const UnderWay&) = delete;

    private:
        OperationHost& host_;
    };

    /// Runs `work` on a worker thread with a child of `cancel`; `done` then
    /// runs on the GUI thread (also after a cancel), unless the host closed first.
    /// `done` is kept, run and dropped on the GUI thread alone.
    void StartInBackground(std::function<void(const CancelToken&)> work, const CancelToken& cancel,
                           std::function<void()> done);
    /// What a work uses to hand a value to the GUI thread while it runs.
    using Tell = std::function<void(std::any)>;
    /// The same, and each value the work tells reaches `told` on the GUI thread,
    /// in order and before `done`; values are dropped once the host closed.
    /// `told`, like `done`, is kept, run and dropped on the GUI thread alone.
    void StartInBackground(std::function<void(const CancelToken&, const Tell&)> work,
                           const CancelToken& cancel, std::function<void(std::any&)> told,
                           std::function<void()> done);
    /// Background work not yet handed back to the GUI thread.
    size_t BackgroundCount() const;
    /// Cancels every background work and waits for its thread; their `done`
    /// calls are dropped. Later work is refused. Call on the GUI thread.
    void Close();

private:
    struct Workers;
    int underWay_ = 0;  // only the GUI thread counts
    std::shared_ptr<Workers> workers_;
};
