/*
 * Runs batches of requests on one curl multi handle, one batch at a time under the pool's lock.
 * Exchange and ExchangeEach both go through Run, which prepares the handles and transfers, and
 * Drive, which loops over perform, finished messages, idle deadlines and poll until each transfer
 * has ended. They differ in what their callback does with a failure: Exchange throws it out of the
 * loop, ExchangeEach passes it on and lets the rest continue. Connections outlive a batch through
 * the share handle, until a failure drops it.
 */
#include "net/connection_pool.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <mutex>

#include "base/translate.h"
#include "net/request_context.h"
#include "net/transfer.h"
#include "net/transport_error.h"

namespace {
using Clock = std::chrono::steady_clock;

// Without a wake descriptor the cancel signal is looked at this often.
const int kCancelSliceMs = 50;
// The longest single wait; the library's own timers shorten it.
const int kLongestWaitMs = 1000;

void StartLibrary() {
    // The library's global set-up has to run once before other curl calls, whichever pool comes
    // first.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Gives the time until the nearest idle deadline, held between 0 and the longest wait. A deadline
// 400 ms away gives 400 with a wake descriptor but 50 without one; a deadline already past gives
// 0.
int WaitMs(const std::vector<std::unique_ptr<Transfer>>& transfers, bool wakeable) {
    Clock::time_point next = Clock::time_point::max();
    for (const auto& transfer : transfers)
        if (transfer) next = std::min(next, transfer->IdleDeadline());
    int wait = wakeable ? kLongestWaitMs : kCancelSliceMs;
    if (next != Clock::time_point::max()) {
        // Rounded up: rounding down would end the poll just before the deadline and spin on waits
        // of 0 until it passed.
        const auto rest = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
        wait = static_cast<int>(std::clamp<long long>(rest.count(), 0, wait));
    }
    return wait;
}
}  // namespace

/// The library's handles of one pool: the multi handle that runs the
/// transfers, the share handle that keeps connections, DNS answers and TLS
/// sessions between them.
struct ConnectionPool::Handles {
    Handles() {
        StartLibrary();
        multi = curl_multi_init();
        share = curl_share_init();
        if (!multi || !share) {
            // The destructor does not run when the constructor throws, so whichever handle was
            // made is freed here.
            Release();
            throw TransportError(
                Tr("Could not start the connection to the game server: out of memory."));
        }
        curl_multi_setopt(multi, CURLMOPT_PIPELINING, CURLPIPE_MULTIPLEX);
        curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, static_cast<long>(MaxConnectionCount));
        for (curl_lock_data data :
             {CURL_LOCK_DATA_CONNECT, CURL_LOCK_DATA_DNS, CURL_LOCK_DATA_SSL_SESSION})
            curl_share_setopt(share, CURLSHOPT_SHARE, data);
        // The library calls these around its use of the shared data, with this object as user
        // data; the object must therefore stay at its address while the share handle lives.
        curl_share_setopt(share, CURLSHOPT_LOCKFUNC, Lock);
        curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, Unlock);
        curl_share_setopt(share, CURLSHOPT_USERDATA, this);
    }
    ~Handles() { Release(); }

    void Release() {
        if (multi) curl_multi_cleanup(multi);
        if (share) curl_share_cleanup(share);  // closes the pooled connections
        multi = nullptr;
        share = nullptr;
    }

    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
        static_cast<Handles*>(self)->locks[data % kLockCount].lock();
    }
    static void Unlock(CURL*, curl_lock_data data, void* self) {
        static_cast<Handles*>(self)->locks[data % kLockCount].unlock();
    }

    static constexpr int kLockCount = CURL_LOCK_DATA_LAST;
    CURLM* multi = nullptr;
    CURLSH* share = nullptr;
    // One mutex for each kind of shared data, so work on DNS answers does not hold up work on TLS
    // sessions.
    std::mutex locks[kLockCount];
};

ConnectionPool::ConnectionPool() = default;
ConnectionPool::~ConnectionPool() = default;

size_t ConnectionPool::ConnectionsOpened() const { return connectionsOpened_.load(); }

std::vector<std::string> ConnectionPool::Exchange(
    const RequestContext& context, const std::vector<HttpRequest>& requests,
    const std::function<void(size_t doneBefore)>& done,
    const std::function<void(size_t index, const std::string& answer)>& arrived) {
    std::vector<std::string> answers(requests.size());
    size_t finished = 0;
    // The first failure stops the rest: it is thrown out of the run.
    Run(context, requests, [&](size_t index, ExchangeOutcome& outcome) {
        // Unwinds through Drive into Run's catch block, which ends the other transfers and closes
        // the connections.
        if (outcome.failure) std::rethrow_exception(outcome.failure);
        if (arrived) {
            // Read and let go: the flow no longer holds it.
            arrived(index, outcome.answer);
            context.answers->Release(outcome.answer.size());
        } else {
            answers[index] = std::move(outcome.answer);
        }
        // The first answer reports 0, the second 1, in order of arrival and not of request.
        done(finished++);
    });
    return answers;
}

void ConnectionPool::ExchangeEach(const RequestContext& context,
                                  const std::vector<HttpRequest>& requests,
                                  const Arrived& arrived) {
    // A failed request may have left its connection (over HTTP/2, the one
    // connection) half used: the next exchange starts on fresh ones.
    const bool failed = Run(context, requests, [&](size_t index, ExchangeOutcome& outcome) {
        // Taken before the callback, which gets the outcome by reference and may move the text
        // out. A failed request has an empty answer and releases 0 here.
        const size_t held = outcome.answer.size();
        arrived(index, outcome);
        context.answers->Release(held);
    });
    if (failed) {
        handles_.reset();
        multiplexed_ = false;
    }
}

bool ConnectionPool::Run(const RequestContext& context, const std::vector<HttpRequest>& requests,
                         const Arrived& arrived) {
    // Take looks at the token only while the lock is taken, so a context cancelled beforehand
    // would get through a free lock without this check.
    context.cancel.ThrowIfCancelled();
    // Held until Run returns, callbacks included: a callback that starts another exchange on this
    // pool would wait for its own caller.
    const CancellableLock::Hold hold = lock_.Take(context.cancel);
    if (!handles_) handles_ = std::make_unique<Handles>();
    // A server that speaks HTTP/2 gets every request over the one connection,
    // however few streams it allows at once.
    const int connections = multiplexed_ ? 1 : std::max(context.server.connections, 1);
    // Set anew for each batch, as the server's protocol or settings may differ from last time. The
    // lower bound of 1 above matters because the library reads 0 as no limit.
    curl_multi_setopt(handles_->multi, CURLMOPT_MAX_HOST_CONNECTIONS,
                      static_cast<long>(connections));
    const ProxyChoice proxy = ChooseProxy(context.server.proxy, context.server.address);
    std::vector<std::unique_ptr<Transfer>> transfers;
    try {
        for (size_t i = 0; i < requests.size(); ++i) {
            transfers.push_back(
                std::make_unique<Transfer>(context, requests[i], proxy, handles_->share, i));
            transfers.back()->Start(handles_->multi);
        }
        return Drive(context, transfers, arrived);
    } catch (...) {
        // Whatever the failure left half done is closed, pooled connections included.
        transfers.clear();
        handles_.reset();
        multiplexed_ = false;
        throw;
    }
}

bool ConnectionPool::Drive(const RequestContext& context,
                           std::vector<std::unique_ptr<Transfer>>& transfers,
                           const Arrived& arrived) {
    CURLM* multi = handles_->multi;
    const int wake = context.cancel.WakeHandle();
    size_t finished = 0;
    bool failed = false;
    // Ends one transfer, telling `arrived` of its answer or failure.
    const auto end = [&](size_t index, const std::function<std::string()>& answer) {
        ExchangeOutcome outcome;
        try {
            outcome.answer = answer();
            connectionsOpened_ += transfers[index]->NewConnections();
            multiplexed_ = transfers[index]->Multiplexed();
        } catch (const OperationCancelled&) {
            throw;
        } catch (...) {
            outcome.failure = std::current_exception();
            failed = true;
        }
        transfers[index].reset();
        ++finished;
        arrived(index, outcome);
    };
    while (finished < transfers.size()) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK)
            throw TransportError(Tr("Could not run the requests to the game server."));
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            const size_t index = Transfer::IndexOf(message->easy_handle);
            // Index and result are copied out first, since the message does not outlive its
            // transfer, which `end` destroys.
            const CURLcode code = message->data.result;
            end(index, [&] { return transfers[index]->Finish(code); });
        }
        // Leaves before the poll, which with no transfer left would sit out the longest wait.
        if (finished == transfers.size()) break;
        context.cancel.ThrowIfCancelled();
        // Comes after the finished messages, so a transfer that completed in this round is not
        // taken for an idle one.
        for (size_t i = 0; i < transfers.size(); ++i)
            if (transfers[i] && Clock::now() >= transfers[i]->IdleDeadline())
                end(i, [&]() -> std::string { transfers[i]->ThrowIdleFailure(); });
        // The cancel descriptor is watched beside the library's own sockets, so a cancel ends the
        // poll at once. At -1 it is left out and the short slices do the work.
        curl_waitfd extra{wake, CURL_WAIT_POLLIN, 0};
        curl_multi_poll(multi, wake >= 0 ? &extra : nullptr, wake >= 0 ? 1 : 0,
                        WaitMs(transfers, wake >= 0), nullptr);
        context.cancel.ThrowIfCancelled();
    }
    return failed;
}
