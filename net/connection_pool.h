#pragma once
// The connections to one game server, kept open from the first request of a
// login until the pool is dropped (log out, exit), with the server's DNS
// answer and TLS session: later requests skip the connect and the handshake.

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/cancellable_lock.h"
#include "net/http_request.h"

struct RequestContext;
class Transfer;

/// How one of several requests ended: its whole answer, or what stopped it.
struct ExchangeOutcome {
    std::string answer;
    std::exception_ptr failure;  ///< null when the answer came
};

class ConnectionPool {
public:
    ConnectionPool();
    ~ConnectionPool();
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    /// Sends every request and returns the answers in the same order. Over
    /// HTTP/2 they share one connection (once the pool has seen the server
    /// answer over HTTP/2, it keeps to that one); over HTTP/1.1 up to
    /// `context.server.connections` connections carry one request at a time
    /// each. `done` runs on the calling thread after each answer with the
    /// count of answers before it. The first failure stops the rest and is
    /// thrown (TransportError, AnswerTooLarge, ProxyError); a cancelled
    /// context throws OperationCancelled. After a failure or a cancel the
    /// pool's connections are closed. With `arrived`, each answer is handed to
    /// it on the calling thread as it comes, then dropped (its place in the
    /// result stays empty) and no longer counted on the context's tally.
    std::vector<std::string> Exchange(
        const RequestContext& context, const std::vector<HttpRequest>& requests,
        const std::function<void(size_t doneBefore)>& done,
        const std::function<void(size_t index, const std::string& answer)>& arrived = {});
    /// Sends every request as Exchange does, but one request's failure leaves
    /// the others running: `arrived` runs on the calling thread as each one
    /// ends, with its index and its answer or failure; the answer is no longer
    /// counted on the context's tally once `arrived` returns. A cancelled context
    /// throws OperationCancelled; after any failure the pool's connections close.
    void ExchangeEach(const RequestContext& context, const std::vector<HttpRequest>& requests,
                      const std::function<void(size_t index, ExchangeOutcome& outcome)>& arrived);

    /// Connections opened so far, for tests and measurements.
    size_t ConnectionsOpened() const;

private:
    struct Handles;

    using Arrived = std::function<void(size_t index, ExchangeOutcome& outcome)>;

    /// Starts the transfers and drives them to their ends; whatever `arrived`
    /// or the run throws closes the pool's connections and goes on up.
    /// True when a request failed.
    bool Run(const RequestContext& context, const std::vector<HttpRequest>& requests,
             const Arrived& arrived);
    /// Runs the started transfers to their ends, telling `arrived` of each.
    bool Drive(const RequestContext& context, std::vector<std::unique_ptr<Transfer>>& transfers,
               const Arrived& arrived);

    // Other threads' requests go first; a cancel ends the wait for them.
    CancellableLock lock_;
    std::unique_ptr<Handles> handles_;  // made on first use, dropped after a failure
    std::atomic<size_t> connectionsOpened_{0};
    bool multiplexed_ = false;  // the last answer came over HTTP/2
};
