#pragma once
// A stop signal shared by one long operation and everything it runs.

#include <functional>
#include <memory>
#include <stdexcept>

/// The user stopped the operation; its connections are closed.
class OperationCancelled : public std::runtime_error {
public:
    OperationCancelled() : std::runtime_error("The operation was cancelled.") {}
};

/// Copies share one signal. Cancel may be called from any thread; every wait
/// of a connection that watches WakeHandle ends at once. A child token stops
/// with its parent, but stopping the child leaves the parent running.
class CancelToken {
public:
    CancelToken();

    void Cancel() const;
    bool IsCancelled() const;
    /// Throws OperationCancelled once Cancel has been called.
    void ThrowIfCancelled() const;
    /// A descriptor that becomes readable on Cancel (of this token or of any
    /// parent); -1 when none could be made (waits then look at the signal in
    /// short slices).
    int WakeHandle() const;

    /// A new token that is cancelled when this one is (at once if it already is).
    CancelToken Child() const;

    /// Calls a function when the token is cancelled, for as long as it lives.
    class Listener {
    public:
        Listener() = default;
        ~Listener();
        Listener(Listener&& other) noexcept;
        Listener& operator=(Listener&& other) noexcept;

    private:
        friend class CancelToken;
        struct Entry;
        std::shared_ptr<Entry> entry_;
    };
    /// Registers `call`, run once on the cancelling thread; at once on this
    /// thread when the token is already cancelled. The call must not wait for
    /// anything the cancelling thread holds; it may outlive the Listener by
    /// the moment it takes to run, so it captures what it touches by value.
    Listener OnCancel(std::function<void()> call) const;

private:
    struct State;
    explicit CancelToken(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
};
