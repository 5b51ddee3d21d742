#pragma once
// Lets a cancel token stop a blocking libsecret call: the token's cancel
// cancels the call's GCancellable on the cancelling thread.

#include <gio/gio.h>

#include <memory>

#include "base/cancel_token.h"

class CancellableLink {
public:
    explicit CancellableLink(const CancelToken& token);
    CancellableLink(const CancellableLink&) = delete;
    CancellableLink& operator=(const CancellableLink&) = delete;

    GCancellable* Get() const { return cancellable_.get(); }

private:
    // Shared with the listener, whose call may still run as the link goes.
    std::shared_ptr<GCancellable> cancellable_;
    CancelToken::Listener listener_;
};
