#include "net/cancellable_lock.h"

#include <condition_variable>
#include <mutex>
#include <utility>

#include "net/transport_error.h"

struct CancellableLock::Hold::Shared {
    std::mutex mutex;
    std::condition_variable changed;  ///< the lock was let go, or a waiter's token cancelled
    bool taken = false;
};

CancellableLock::CancellableLock() : shared_(std::make_shared<Hold::Shared>()) {}

CancellableLock::Hold CancellableLock::Take(const CancelToken& cancel) {
    // The wake-up holds the mutex, so it cannot fall between a waiter's look
    // at the token and its wait.
    std::shared_ptr<Hold::Shared> shared = shared_;
    const CancelToken::Listener wake = cancel.OnCancel([shared] {
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->changed.notify_all();
    });
    std::unique_lock<std::mutex> lock(shared->mutex);
    shared->changed.wait(lock, [&] { return !shared->taken || cancel.IsCancelled(); });
    if (shared->taken) throw OperationCancelled();
    shared->taken = true;
    return Hold(shared);
}

CancellableLock::Hold::Hold(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

CancellableLock::Hold::Hold(Hold&& other) noexcept : shared_(std::move(other.shared_)) {}

CancellableLock::Hold::~Hold() {
    if (!shared_) return;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->taken = false;
    }
    shared_->changed.notify_all();
}
