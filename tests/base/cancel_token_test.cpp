// A cancel token and its children: the signal runs down to every child and
// wakes their waits through the descriptor, never up to the parent.
#include "base/cancel_token.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <stdexcept>
#include <thread>

namespace {

/// True when the descriptor is readable right now.
bool Readable(int descriptor) {
    pollfd wait{descriptor, POLLIN, 0};
    // With a timeout of 0 poll returns at once, and its result counts the descriptors that have an
    // event: 1 here means ready, 0 means not.
    return poll(&wait, 1, 0) == 1;
}

TEST(CancelToken, CancelRunsDownToChildrenAndNeverUp) {
    struct Case {
        const char* name;
        int cancelled;  ///< 0 the parent, 1 the child, 2 the grandchild
        bool parent, child, grandchild;
    };
    const Case cases[] = {
        {"Parent", 0, true, true, true},
        {"Child", 1, false, true, true},
        {"Grandchild", 2, false, false, true},
    };
    for (const Case& c : cases) {
        const CancelToken parent;
        const CancelToken child = parent.Child();
        const CancelToken grandchild = child.Child();
        const CancelToken tokens[] = {parent, child, grandchild};
        // The cancel goes through a copy in the array while the checks below ask the named tokens,
        // so copies have to share one state. In the case "Child", tokens[1] is cancelled: the
        // parent stays false, child and grandchild turn true.
        tokens[c.cancelled].Cancel();
        EXPECT_EQ(parent.IsCancelled(), c.parent) << c.name;
        EXPECT_EQ(child.IsCancelled(), c.child) << c.name;
        EXPECT_EQ(grandchild.IsCancelled(), c.grandchild) << c.name;
        EXPECT_EQ(Readable(parent.WakeHandle()), c.parent) << c.name;
        EXPECT_EQ(Readable(child.WakeHandle()), c.child) << c.name;
        EXPECT_EQ(Readable(grandchild.WakeHandle()), c.grandchild) << c.name;
    }
}

TEST(CancelToken, ChildOfACancelledTokenStartsCancelled) {
    const CancelToken parent;
    parent.Cancel();
    // Made after the signal went out, so the child has to take over the cancelled state, readable
    // descriptor included, at its creation.
    const CancelToken child = parent.Child();
    EXPECT_TRUE(child.IsCancelled());
    EXPECT_THROW(child.ThrowIfCancelled(), OperationCancelled);
    EXPECT_TRUE(Readable(child.WakeHandle()));
}

TEST(CancelToken, WaitOnAChildsDescriptorEndsOnTheParentsCancel) {
    const CancelToken parent;
    const CancelToken child = parent.Child();
    // poll ignores a negative descriptor, so the endless wait below would never return and join
    // would hang; the test stops here instead.
    ASSERT_GE(child.WakeHandle(), 0);
    // The wait has no limit: only the signal can end it.
    std::thread waiter([child] {
        pollfd wait{child.WakeHandle(), POLLIN, 0};
        poll(&wait, 1, -1);
    });
    // This may run before the waiter reaches poll; the wait still ends, provided that the
    // descriptor stays readable once signalled.
    parent.Cancel();
    waiter.join();
    EXPECT_TRUE(child.IsCancelled());
}

TEST(CancelToken, ListenerRunsOnceAndNotAfterItIsDropped) {
    const CancelToken token;
    int heard = 0;
    int dropped = 0;
    {
        // The Listener object holds the registration: it is destroyed at the end of this block,
        // before the cancel, so dropped stays 0.
        CancelToken::Listener gone = token.OnCancel([&] { ++dropped; });
    }
    const CancelToken::Listener kept = token.OnCancel([&] { ++heard; });
    token.Cancel();
    token.Cancel();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(dropped, 0);
    int late = 0;
    const CancelToken::Listener afterwards = token.OnCancel([&] { ++late; });
    EXPECT_EQ(late, 1) << "a token already cancelled calls at once";
}

TEST(CancelToken, DroppedChildLeavesNothingBehindInItsParent) {
    const CancelToken parent;
    // Each child is a temporary, cancelled and then destroyed within its own statement. The
    // parent's cancel afterwards must still reach the one child alive.
    for (int i = 0; i < 1000; ++i) parent.Child().Cancel();
    const CancelToken kept = parent.Child();
    parent.Cancel();
    EXPECT_TRUE(kept.IsCancelled());
}

}  // namespace
