/*
 * Holds a GCancellable that the token's cancel triggers, owned jointly by the link and its
 * listener.
 */
#include "keyring/cancellable_link.h"

CancellableLink::CancellableLink(const CancelToken& token)
    : cancellable_(g_cancellable_new(), [](GCancellable* object) { g_object_unref(object); }) {
    std::shared_ptr<GCancellable> cancellable = cancellable_;
    listener_ = token.OnCancel([cancellable] { g_cancellable_cancel(cancellable.get()); });
}
