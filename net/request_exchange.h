#pragma once
// Requests and their answers over the context's pool of connections to the game server.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "net/connection_pool.h"
#include "net/http_request.h"
#include "net/request_context.h"

/// Sends the request and returns the whole answer (status line, header lines,
/// decoded body). Throws TransportError when the server cannot be reached or
/// stops answering, OperationCancelled when the context is cancelled.
std::string ExchangeRequest(const RequestContext& context, const HttpRequest& request);
/// The same for several requests at once (see ConnectionPool::Exchange, also
/// for `arrived`).
std::vector<std::string> ExchangeRequests(
    const RequestContext& context, const std::vector<HttpRequest>& requests,
    const std::function<void(size_t doneBefore)>& done,
    const std::function<void(size_t index, const std::string& answer)>& arrived = {});
/// The same for several requests at once, each ending on its own (see
/// ConnectionPool::ExchangeEach).
void ExchangeEach(const RequestContext& context, const std::vector<HttpRequest>& requests,
                  const std::function<void(size_t index, ExchangeOutcome& outcome)>& arrived);
