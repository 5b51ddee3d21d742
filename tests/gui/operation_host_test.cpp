// Background work belongs to a host: its result comes back on the GUI thread,
// and when the host goes (as at the end of the program) the work is cancelled
// and waited for, its result dropped.
#include "ui/operation_host.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>

#include "gui/gui_test_support.h"

namespace {

/// Work that ends only when its token is cancelled: it waits on the descriptor
/// alone, so nothing but the signal can end it.
void WaitForCancel(const CancelToken& cancel, std::atomic<bool>& ended) {
    pollfd wait{cancel.WakeHandle(), POLLIN, 0};
    poll(&wait, 1, -1);
    ended = cancel.IsCancelled();
}

TEST(OperationHost, BackgroundResultComesBackOnTheGuiThread) {
    OperationHost host;
    std::atomic<bool> worked{false};
    bool done = false;
    host.StartInBackground([&](const CancelToken&) { worked = true; }, CancelToken(),
                           [&] { done = worked.load(); });
    EXPECT_TRUE(WaitUntil([&] { return done; }));
    EXPECT_EQ(host.BackgroundCount(), 0u) << "the finished worker is joined";
}

TEST(OperationHost, GoingHostCancelsItsWorkWaitsForItAndDropsTheResult) {
    const CancelToken owner;
    std::atomic<bool> ended{false};
    bool done = false;
    {
        OperationHost host;
        host.StartInBackground([&](const CancelToken& cancel) { WaitForCancel(cancel, ended); },
                               owner, [&] { done = true; });
        EXPECT_EQ(host.BackgroundCount(), 1u);
    }
    EXPECT_TRUE(ended) << "the work ended on the host's cancel before the host was gone";
    EXPECT_FALSE(owner.IsCancelled()) << "the owner's own token stays as it was";
    PumpEvents();
    EXPECT_FALSE(done);
}

TEST(OperationHost, ClosedHostRefusesNewWork) {
    OperationHost host;
    host.Close();
    bool ran = false;
    host.StartInBackground([&](const CancelToken&) { ran = true; }, CancelToken(), [] {});
    EXPECT_EQ(host.BackgroundCount(), 0u);
    EXPECT_FALSE(ran);
}

TEST(OperationHost, OwnersCancelReachesTheWork) {
    OperationHost host;
    const CancelToken owner;
    std::atomic<bool> ended{false};
    bool done = false;
    host.StartInBackground([&](const CancelToken& cancel) { WaitForCancel(cancel, ended); }, owner,
                           [&] { done = true; });
    owner.Cancel();
    EXPECT_TRUE(WaitUntil([&] { return done; }));
    EXPECT_TRUE(ended);
}

}  // namespace
