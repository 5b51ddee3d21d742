#pragma once
// Counts requests down to a planned moment, across the connection threads.

#include <atomic>

class Countdown {
public:
    /// Plans the moment `count` ticks from now; 0 plans none.
    void Plan(long count) { left_ = count; }
    /// Counts one tick; true for the one that reaches the planned moment.
    bool Tick() {
        long left = left_.load();
        while (left > 0 && !left_.compare_exchange_weak(left, left - 1)) {
        }
        return left == 1;
    }

private:
    std::atomic<long> left_{0};
};
