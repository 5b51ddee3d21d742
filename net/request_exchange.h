#pragma once
// One request and its answer over a fresh connection to the game server.

#include <string>
#include <vector>

#include "net/request_context.h"

/// The request line of a GET or POST for `path`.
std::string RequestLine(const std::string& method, const std::string& path);
/// The "Host: " line for the game server's address.
std::string HostLine(const ServerAddress& address);
/// Connects, sends each line followed by LF, reads the whole answer, closes.
/// Throws TransportError when the server cannot be reached or stops answering,
/// OperationCancelled when the context is cancelled.
std::string ExchangeRequest(const RequestContext& context, const std::vector<std::string>& lines);
