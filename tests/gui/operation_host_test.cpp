// Background work belongs to a host: its result comes back on the GUI thread,
// and when the host goes (as at the end of the program) the work is cancelled
// and waited for, its result dropped. The runner's background form hands the
// result to its owner, and to nobody once the owner is gone.
#include "ui/operation_host.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <wx/event.h>
#include <wx/thread.h>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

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

TEST(BackgroundWork, ResultGoesToItsOwnerOnTheGuiThread) {
    TestUi ui;
    wxEvtHandler owner;
    std::atomic<bool> workOnTheGuiThread{true};
    std::optional<int> result;
    bool thenOnTheGuiThread = false;
    ui.Context().runner.RunInBackground<int>(
        &owner,
        [&](const CancelToken&) {
            workOnTheGuiThread = wxIsMainThread();
            return 7;
        },
        [&](int& value) {
            result = value;
            thenOnTheGuiThread = wxIsMainThread();
        },
        CancelToken());
    ASSERT_TRUE(WaitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, 7);
    EXPECT_FALSE(workOnTheGuiThread);
    EXPECT_TRUE(thenOnTheGuiThread);
}

TEST(BackgroundWork, ResultIsDroppedOnceItsOwnerIsGone) {
    TestUi ui;
    auto owner = std::make_unique<wxEvtHandler>();
    const CancelToken release;  // the work waits for it, so the owner goes first
    std::atomic<bool> worked{false};
    bool thenRan = false;
    ui.Context().runner.RunInBackground<int>(
        owner.get(),
        [&](const CancelToken&) {
            pollfd wait{release.WakeHandle(), POLLIN, 0};
            poll(&wait, 1, -1);
            worked = true;
            return 1;
        },
        [&](int&) { thenRan = true; }, CancelToken());
    owner.reset();
    release.Cancel();
    // The host hands the end back to the GUI thread, which then drops the result.
    ASSERT_TRUE(WaitUntil([&] { return ui.Context().operations.BackgroundCount() == 0; }));
    EXPECT_TRUE(worked);
    EXPECT_FALSE(thenRan);
}

}  // namespace
