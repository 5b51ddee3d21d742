#include "session/page_batch.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "net/game_client.h"
#include "net/transport_error.h"

namespace {

// How often the waiting thread looks at the caller's cancel signal.
const std::chrono::milliseconds kCancelLook(20);

/// The pages of one batch and what the readers have done so far.
class Batch {
public:
    Batch(const RequestContext& context, const std::string& cookie,
          const std::vector<std::string>& queries)
        : context_(context), cookie_(cookie), queries_(queries), pages_(queries.size()) {
        context_.cancel = CancelToken();  // stops this batch's readers only
    }

    /// One reader: takes the next unread page until none is left or the batch stops.
    void Read() {
        for (;;) {
            size_t index;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (next_ >= queries_.size() || failure_) return;
                index = next_++;
            }
            try {
                std::string page = FetchBuildPage(context_, cookie_, queries_[index]);
                std::lock_guard<std::mutex> lock(mutex_);
                pages_[index] = std::move(page);
                ++done_;
            } catch (...) {
                Fail(std::current_exception());
            }
            changed_.notify_all();
        }
    }

    /// Waits for the readers, reporting each finished page; stops them all on
    /// the caller's cancel signal.
    void Follow(const CancelToken& callerCancel, size_t readers,
                const std::function<void(size_t)>& pageDone) {
        size_t reported = 0;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            while (reported < done_) {
                const size_t before = reported++;
                lock.unlock();
                pageDone(before);
                lock.lock();
            }
            if (finishedReaders_ == readers) return;
            if (callerCancel.IsCancelled()) context_.cancel.Cancel();
            changed_.wait_for(lock, kCancelLook);
        }
    }

    void ReaderFinished() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++finishedReaders_;
        }
        changed_.notify_all();
    }

    /// The pages, or the first failure thrown.
    std::vector<std::string> Result(const CancelToken& callerCancel) {
        callerCancel.ThrowIfCancelled();
        if (failure_) std::rethrow_exception(failure_);
        return std::move(pages_);
    }

    void StopAll() { context_.cancel.Cancel(); }

private:
    void Fail(std::exception_ptr error) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!failure_) failure_ = error;
        }
        context_.cancel.Cancel();  // the other readers stop at their next wait
    }

    RequestContext context_;
    const std::string& cookie_;
    const std::vector<std::string>& queries_;
    std::vector<std::string> pages_;
    std::mutex mutex_;
    std::condition_variable changed_;
    size_t next_ = 0;
    size_t done_ = 0;
    size_t finishedReaders_ = 0;
    std::exception_ptr failure_;
};

std::vector<std::string> FetchOneAfterAnother(const RequestContext& context,
                                              const std::string& cookie,
                                              const std::vector<std::string>& queries,
                                              const std::function<void(size_t)>& pageDone) {
    std::vector<std::string> pages;
    pages.reserve(queries.size());
    for (size_t i = 0; i < queries.size(); ++i) {
        pages.push_back(FetchBuildPage(context, cookie, queries[i]));
        pageDone(i);
    }
    return pages;
}

}  // namespace

std::vector<std::string> FetchBuildPages(const RequestContext& context,
                                         const std::string& sessionCookie,
                                         const std::vector<std::string>& fieldQueries,
                                         int connections,
                                         const std::function<void(size_t)>& pageDone) {
    const size_t wanted =
        std::min(static_cast<size_t>(std::max(connections, 1)), fieldQueries.size());
    if (wanted <= 1) return FetchOneAfterAnother(context, sessionCookie, fieldQueries, pageDone);

    Batch batch(context, sessionCookie, fieldQueries);
    std::vector<std::thread> readers;
    readers.reserve(wanted);
    for (size_t i = 0; i < wanted; ++i) {
        try {
            readers.emplace_back([&batch] {
                batch.Read();
                batch.ReaderFinished();
            });
        } catch (const std::system_error&) {
            break;  // fewer threads than asked for still read every page
        }
    }
    if (readers.empty())
        return FetchOneAfterAnother(context, sessionCookie, fieldQueries, pageDone);
    try {
        batch.Follow(context.cancel, readers.size(), pageDone);
    } catch (...) {
        batch.StopAll();
        for (std::thread& reader : readers) reader.join();
        throw;
    }
    for (std::thread& reader : readers) reader.join();
    return batch.Result(context.cancel);
}
