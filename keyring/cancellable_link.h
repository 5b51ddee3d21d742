#pragma once
// Lets a cancel token stop a blocking libsecret call: a watcher cancels the
// call's GCancellable as soon as the token is cancelled.

#include <gio/gio.h>

#include <atomic>
#include <thread>

#include "net/cancel_token.h"

class CancellableLink {
public:
    explicit CancellableLink(const CancelToken& token);
    ~CancellableLink();
    CancellableLink(const CancellableLink&) = delete;
    CancellableLink& operator=(const CancellableLink&) = delete;

    GCancellable* Get() const { return cancellable_; }

private:
    void Watch(CancelToken token);

    GCancellable* cancellable_;
    std::atomic<bool> finished_{false};
    int done_;  ///< wakes the watcher when the call is over
    std::thread watcher_;
};
