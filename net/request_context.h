#pragma once

#include <memory>

#include "base/cancel_token.h"
#include "net/answer_tally.h"
#include "net/connection_pool.h"
#include "net/server_settings.h"

/// What every request needs: the server with its limits, the connections kept
/// open to it, the signal that stops it, and the tally of what the answers of
/// its flow hold at once (shared by copies, so one flow's requests count
/// together against limits.maxFlowBytes).
struct RequestContext {
    ServerSettings server;
    /// The session's connections, so that a login's stay open for the pages
    /// read after it; a context made on its own has a pool of its own.
    std::shared_ptr<ConnectionPool> pool = std::make_shared<ConnectionPool>();
    CancelToken cancel;
    std::shared_ptr<AnswerTally> answers = std::make_shared<AnswerTally>();
};
