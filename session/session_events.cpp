/*
 * Keeps a list of listeners and calls them for each change. The list and the Subscription share
 * one Entry, so a Subscription needs no pointer back to its SessionEvents and may outlive it.
 */
#include "session/session_events.h"

#include <algorithm>
#include <utility>

struct SessionEvents::Subscription::Entry {
    SessionListener listener;
    bool active = true;
};

SessionEvents::Subscription::~Subscription() { Cancel(); }

SessionEvents::Subscription::Subscription(Subscription&& other) noexcept
    : entry_(std::move(other.entry_)) {}

SessionEvents::Subscription& SessionEvents::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // The subscription held so far ends first, or its entry would stay active with nobody able
        // to cancel it.
        Cancel();
        entry_ = std::move(other.entry_);
    }
    return *this;
}

void SessionEvents::Subscription::Cancel() {
    // The list may still hold the entry, so the flag is what silences the listener.
    if (entry_) entry_->active = false;
    entry_.reset();
}

SessionEvents::Subscription SessionEvents::Subscribe(SessionListener listener) {
    // Cancelled entries go when the next listener comes, so the list stays short.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const auto& entry) { return !entry->active; }),
                   entries_.end());
    Subscription subscription;
    subscription.entry_ = std::make_shared<Subscription::Entry>();
    subscription.entry_->listener = std::move(listener);
    entries_.push_back(subscription.entry_);
    return subscription;
}

void SessionEvents::Tell(const SessionChange& change) {
    // A copy: a listener may subscribe another or cancel one while it is told.
    const std::vector<std::shared_ptr<Subscription::Entry>> entries = entries_;
    // A listener subscribed during this round is not in the copy.
    for (const auto& entry : entries)
        if (entry->active) entry->listener(change);
}
