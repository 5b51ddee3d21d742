/*
 * Pairs an atomic flag for looking at with an eventfd for waiting on, both in one State that lives
 * until its last copy goes. Nothing here reads the descriptor, so once written it stays readable.
 */
#include "net/cancel_token.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

#include "net/transport_error.h"

struct CancelToken::State {
    State() : wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~State() {
        if (wake >= 0) close(wake);
    }
    std::atomic<bool> cancelled{false};
    int wake;
};

CancelToken::CancelToken() : state_(std::make_shared<State>()) {}

void CancelToken::Cancel() const {
    // Of several calls, just the first writes to the descriptor.
    if (state_->cancelled.exchange(true)) return;
    if (state_->wake >= 0) {
        const uint64_t one = 1;
        ssize_t written = write(state_->wake, &one, sizeof one);
        (void)written;  // the flag alone still stops every wait within a slice
    }
}

bool CancelToken::IsCancelled() const { return state_->cancelled.load(); }

void CancelToken::ThrowIfCancelled() const {
    if (IsCancelled()) throw OperationCancelled();
}

int CancelToken::WakeHandle() const { return state_->wake; }
