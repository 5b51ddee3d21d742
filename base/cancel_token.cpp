#include "base/cancel_token.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>
#include <utility>

struct CancelToken::Listener::Entry {
    std::function<void()> call;
    std::weak_ptr<CancelToken::State> token;
};

struct CancelToken::State {
    State() : wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~State() {
        if (wake >= 0) close(wake);
    }

    /// Sets the signal and runs the listeners; false when it was set already.
    bool Set() {
        std::list<std::shared_ptr<Listener::Entry>> calls;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (cancelled.exchange(true)) return false;
            calls.swap(listeners);
        }
        if (wake >= 0) {
            const uint64_t one = 1;
            ssize_t written = write(wake, &one, sizeof one);
            (void)written;  // the flag alone still stops every wait within a slice
        }
        for (const auto& entry : calls) entry->call();
        return true;
    }

    std::atomic<bool> cancelled{false};
    int wake;
    std::mutex mutex;  // guards listeners against a Cancel on another thread
    std::list<std::shared_ptr<Listener::Entry>> listeners;
    /// A child keeps its parent's sign-up, so the parent forgets it when the child goes.
    Listener parentLink;
};

CancelToken::CancelToken() : state_(std::make_shared<State>()) {}

CancelToken::CancelToken(std::shared_ptr<State> state) : state_(std::move(state)) {}

void CancelToken::Cancel() const { state_->Set(); }

bool CancelToken::IsCancelled() const { return state_->cancelled.load(); }

void CancelToken::ThrowIfCancelled() const {
    if (IsCancelled()) throw OperationCancelled();
}

int CancelToken::WakeHandle() const { return state_->wake; }

CancelToken CancelToken::Child() const {
    auto child = std::make_shared<State>();
    // The parent holds the child weakly: a child nobody keeps is not kept alive by it.
    std::weak_ptr<State> weakChild = child;
    child->parentLink = OnCancel([weakChild] {
        if (const std::shared_ptr<State> alive = weakChild.lock()) alive->Set();
    });
    return CancelToken(std::move(child));
}

CancelToken::Listener CancelToken::OnCancel(std::function<void()> call) const {
    Listener listener;
    listener.entry_ = std::make_shared<Listener::Entry>();
    listener.entry_->call = std::move(call);
    listener.entry_->token = state_;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (!state_->cancelled.load()) {
            state_->listeners.push_back(listener.entry_);
            return listener;
        }
    }
    listener.entry_->call();
    return listener;
}

CancelToken::Listener::~Listener() {
    if (!entry_) return;
    const std::shared_ptr<State> token = entry_->token.lock();
    if (!token) return;
    std::lock_guard<std::mutex> lock(token->mutex);
    token->listeners.remove(entry_);
}

CancelToken::Listener::Listener(Listener&& other) noexcept : entry_(std::move(other.entry_)) {}

CancelToken::Listener& CancelToken::Listener::operator=(Listener&& other) noexcept {
    if (this != &other) {
        Listener old(std::move(*this));
        entry_ = std::move(other.entry_);
    }
    return *this;
}
