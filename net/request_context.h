#pragma once

#include <memory>

#include "base/cancel_token.h"
#include "net/answer_tally.h"
#include "net/server_settings.h"

/// What every request needs: the server with its limits, the signal that stops
/// it, and the tally of what the answers of its flow hold at once (shared by
/// copies, so one flow's requests count together against limits.maxFlowBytes).
struct RequestContext {
    ServerSettings server;
    CancelToken cancel;
    std::shared_ptr<AnswerTally> answers = std::make_shared<AnswerTally>();
};
