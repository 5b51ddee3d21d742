#pragma once
// One background thread that runs tasks one after the other, for work that
// must stay off the model's thread (requests, files).

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class WorkerThread {
public:
    WorkerThread();
    /// Drops the tasks not begun and waits for the one running; cancel its
    /// work first so that the wait is short.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    /// Queues the task behind the others; callable from any thread.
    void Run(std::function<void()> task);

private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::thread thread_;  // last: started once the rest is ready
};
