#pragma once
// A stop signal shared by one long operation and everything it runs.

#include <memory>

/// Copies share one signal. Cancel may be called from any thread; every wait
/// of a connection that watches WakeHandle ends at once.
class CancelToken {
public:
    CancelToken();

    void Cancel() const;
    bool IsCancelled() const;
    /// Throws OperationCancelled once Cancel has been called.
    void ThrowIfCancelled() const;
    /// A descriptor that becomes readable on Cancel; -1 when none could be
    /// made (waits then look at the signal in short slices).
    int WakeHandle() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};
