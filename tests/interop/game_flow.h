#pragma once
// The bot's flow as the selection pages run it, through today's net and game
// functions: login, the first village made active, its resource page and the
// build page of each field. The result is one text of everything read, so two
// runs can be compared whole.

#include <string>

#include "net/request_context.h"

/// Runs the flow against the context's game server; throws what the net
/// functions throw. Fails the current test when the login is refused.
std::string ReadThroughFlow(const RequestContext& context, const std::string& userName,
                            const std::string& password);

/// The request lines the world's --log file holds, one per request.
std::string WorldRequestLog(const std::string& logFile);
