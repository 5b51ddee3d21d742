#pragma once
// Build pages held on request of the admin port: a test sees what a client
// shows before they come, and lets them go when it has looked, without sleeping.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

class PageHold {
public:
    /// From now on each page that waits here waits until Release or Stop.
    void Hold();
    /// Lets every waiting page go, and those after it pass; the count of those let go.
    size_t Release();
    /// Lets everything go for good (the world stops).
    void Stop();
    /// Waits while the hold lasts, at most `longest` (a forgotten hold ends by itself).
    void WaitWhileHeld(std::chrono::milliseconds longest);
    /// Pages waiting now.
    size_t Waiting() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool held_ = false;
    bool stopped_ = false;
    size_t waiting_ = 0;
};
