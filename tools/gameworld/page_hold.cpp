/*
 * Makes callers wait on one condition variable while the hold flag is set, all under one mutex;
 * after Stop, Hold no longer sets it.
 */
#include "page_hold.h"

void PageHold::Hold() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!stopped_) held_ = true;
}

size_t PageHold::Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = false;
    released_.notify_all();
    // Woken waiters need this mutex to count themselves out, so they are still included.
    return waiting_;
}

void PageHold::Stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    held_ = false;
    released_.notify_all();
}

void PageHold::WaitWhileHeld(std::chrono::milliseconds longest) {
    std::unique_lock<std::mutex> lock(mutex_);
    ++waiting_;
    released_.wait_for(lock, longest, [this] { return !held_; });
    --waiting_;
}

size_t PageHold::Waiting() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return waiting_;
}
