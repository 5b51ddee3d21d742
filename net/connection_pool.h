#pragma once
// The connections to one game server, kept open from the first request of a
// login until the pool is dropped (log out, exit), with the server's DNS
// answer and TLS session: later requests skip the connect and the handshake.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/cancellable_lock.h"
#include "net/http_request.h"

struct RequestContext;
class Transfer;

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

    /// Connections opened so far, for tests and measurements.
    size_t ConnectionsOpened() const;

private:
    struct Handles;

    /// Runs the started transfers to their ends, `answers` filled in their order.
    void Drive(const RequestContext& context, std::vector<std::unique_ptr<Transfer>>& transfers,
               std::vector<std::string>& answers,
               const std::function<void(size_t doneBefore)>& done,
               const std::function<void(size_t index, const std::string& answer)>& arrived);

    // Other threads' requests go first; a cancel ends the wait for them.
    CancellableLock lock_;
    std::unique_ptr<Handles> handles_;  // made on first use, dropped after a failure
    std::atomic<size_t> connectionsOpened_{0};
    bool multiplexed_ = false;  // the last answer came over HTTP/2
};
