#include "ui/operation_host.h"

#include <wx/app.h>

#include <map>
#include <mutex>
#include <thread>
#include <utility>

struct OperationHost::Workers : std::enable_shared_from_this<OperationHost::Workers> {
    struct Worker {
        std::thread thread;
        CancelToken cancel;
        /// Made, run and dropped on the GUI thread only: it may hold the GUI's objects.
        std::function<void()> done;
        std::function<void(std::any&)> told;  ///< GUI thread only, like `done`
    };
    // Guards the map and `closed` against a worker posting its end while the host closes.
    std::mutex mutex;
    std::map<int, Worker> running;
    int nextId = 0;
    bool closed = false;

    /// Hands a told value to its worker's `told`, on the GUI thread; dropped
    /// when the host closed meanwhile.
    void Told(int id, std::any& value) {
        std::function<void(std::any&)> told;
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto found = running.find(id);
            if (closed || found == running.end()) return;
            told = found->second.told;
        }
        if (told) told(value);
    }

    /// Posts a value a worker told to the GUI thread.
    void Post(int id, std::any value) {
        std::lock_guard<std::mutex> posting(mutex);
        if (closed || !wxTheApp) return;
        wxTheApp->CallAfter([self = shared_from_this(), id, value = std::move(value)]() mutable {
            self->Told(id, value);
        });
    }

    /// Takes a worker that has ended, on the GUI thread: its `done`, or none
    /// when the host closed meanwhile.
    std::function<void()> Reap(int id) {
        std::thread thread;
        std::function<void()> done;
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto found = running.find(id);
            if (closed || found == running.end()) return {};
            thread = std::move(found->second.thread);
            done = std::move(found->second.done);
            running.erase(found);
        }
        // The worker posted this as its last act: the join does not wait on its work.
        if (thread.joinable()) thread.join();
        return done;
    }
};

OperationHost::OperationHost() : workers_(std::make_shared<Workers>()) {}

OperationHost::~OperationHost() { Close(); }

void OperationHost::StartInBackground(std::function<void(const CancelToken&)> work,
                                      const CancelToken& cancel, std::function<void()> done) {
    StartInBackground(
        [work = std::move(work)](const CancelToken& token, const Tell&) { work(token); }, cancel,
        {}, std::move(done));
}

void OperationHost::StartInBackground(std::function<void(const CancelToken&, const Tell&)> work,
                                      const CancelToken& cancel,
                                      std::function<void(std::any&)> told,
                                      std::function<void()> done) {
    std::lock_guard<std::mutex> lock(workers_->mutex);
    if (workers_->closed) return;
    const int id = workers_->nextId++;
    // A child, so that closing the host stops this work alone.
    Workers::Worker& worker = workers_->running[id];
    worker.cancel = cancel.Child();
    worker.done = std::move(done);
    worker.told = std::move(told);
    std::shared_ptr<Workers> workers = workers_;
    try {
        worker.thread =
            std::thread([workers, id, token = worker.cancel, work = std::move(work)]() mutable {
                try {
                    work(token,
                         [&workers, id](std::any value) { workers->Post(id, std::move(value)); });
                } catch (...) {
                    // The work reports its own failures; nothing more can be told here.
                }
                std::lock_guard<std::mutex> posting(workers->mutex);
                if (workers->closed || !wxTheApp) return;
                wxTheApp->CallAfter([workers, id] {
                    if (std::function<void()> done = workers->Reap(id)) done();
                });
            });
    } catch (...) {
        workers_->running.erase(id);  // no thread could be made: nothing to wait for
        throw;
    }
}

size_t OperationHost::BackgroundCount() const {
    std::lock_guard<std::mutex> lock(workers_->mutex);
    return workers_->running.size();
}

void OperationHost::Close() {
    std::map<int, Workers::Worker> running;
    {
        std::lock_guard<std::mutex> lock(workers_->mutex);
        workers_->closed = true;
        running.swap(workers_->running);
    }
    // Every worker hears the signal before the first join: they end side by side.
    for (auto& [id, worker] : running) worker.cancel.Cancel();
    for (auto& [id, worker] : running)
        if (worker.thread.joinable()) worker.thread.join();
}
