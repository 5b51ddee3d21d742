#include "keyring/cancellable_link.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace {
// Without a wake handle the token is looked at this often.
const int kSliceMs = 50;
}  // namespace

CancellableLink::CancellableLink(const CancelToken& token)
    : cancellable_(g_cancellable_new()), done_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (token.IsCancelled()) g_cancellable_cancel(cancellable_);
    watcher_ = std::thread([this, token] { Watch(token); });
}

CancellableLink::~CancellableLink() {
    finished_ = true;
    const uint64_t one = 1;
    if (done_ >= 0) {
        ssize_t written = write(done_, &one, sizeof one);
        (void)written;  // the watcher then still ends within a slice
    }
    watcher_.join();
    if (done_ >= 0) close(done_);
    g_object_unref(cancellable_);
}

void CancellableLink::Watch(CancelToken token) {
    pollfd fds[2] = {{token.WakeHandle(), POLLIN, 0}, {done_, POLLIN, 0}};
    const bool sliced = fds[0].fd < 0 || fds[1].fd < 0;
    for (;;) {
        if (token.IsCancelled()) {
            g_cancellable_cancel(cancellable_);
            return;
        }
        if (finished_) return;
        poll(fds, 2, sliced ? kSliceMs : -1);
    }
}
