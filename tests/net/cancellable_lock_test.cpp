// A lock whose waiters give up when their operation is cancelled.
#include "net/cancellable_lock.h"

#include <gtest/gtest.h>

#include <thread>

#include "base/cancel_token.h"

namespace {

TEST(CancellableLock, WaiterGivesUpOnCancelAndTakesTheLockOnceFree) {
    CancellableLock lock;
    const CancelToken waiting;
    std::thread waiter;
    {
        const CancellableLock::Hold held = lock.Take(CancelToken());
        waiter = std::thread([&] { EXPECT_THROW(lock.Take(waiting), OperationCancelled); });
        waiting.Cancel();
        waiter.join();
    }
    const CancelToken fresh;
    std::thread taker([&] { const CancellableLock::Hold again = lock.Take(fresh); });
    taker.join();
}

}  // namespace
