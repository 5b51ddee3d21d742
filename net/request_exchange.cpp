/*
 * Hands requests to the context's connection pool and passes the pool's results back. A context
 * whose pool is null gets a local one, destroyed when the call returns, so a later call cannot
 * reuse its connections. Failures pass through as exceptions.
 */
#include "net/request_exchange.h"

#include <memory>

#include "net/connection_pool.h"

std::vector<std::string> ExchangeRequests(
    const RequestContext& context, const std::vector<HttpRequest>& requests,
    const std::function<void(size_t doneBefore)>& done,
    const std::function<void(size_t index, const std::string& answer)>& arrived) {
    if (context.pool) return context.pool->Exchange(context, requests, done, arrived);
    ConnectionPool ownPool;  // a context without a pool gets one for these requests alone
    return ownPool.Exchange(context, requests, done, arrived);
}

void ExchangeEach(const RequestContext& context, const std::vector<HttpRequest>& requests,
                  const std::function<void(size_t index, ExchangeOutcome& outcome)>& arrived) {
    if (context.pool) return context.pool->ExchangeEach(context, requests, arrived);
    ConnectionPool ownPool;
    ownPool.ExchangeEach(context, requests, arrived);
}

std::string ExchangeRequest(const RequestContext& context, const HttpRequest& request) {
    // A list of one goes through the same path, with a `done` that ignores progress.
    return ExchangeRequests(context, {request}, [](size_t) {}).front();
}
