#pragma once
// A lock whose waiters give up as soon as their cancel token is cancelled,
// without looking at the token in slices.

#include <memory>

#include "base/cancel_token.h"

class CancellableLock {
public:
    CancellableLock();

    /// Holds the lock until it goes.
    class Hold {
    public:
        ~Hold();
        Hold(Hold&& other) noexcept;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        Hold& operator=(Hold&&) = delete;

    private:
        friend class CancellableLock;
        struct Shared;
        explicit Hold(std::shared_ptr<Shared> shared);
        std::shared_ptr<Shared> shared_;
    };

    /// Waits for the lock; throws OperationCancelled when `cancel` is
    /// cancelled while the lock is taken.
    Hold Take(const CancelToken& cancel);

private:
    std::shared_ptr<Hold::Shared> shared_;
};
