#pragma once
// One request and its answer over a fresh connection to the game server.

#include <string>
#include <vector>

#include "net/request_context.h"

/// The request line of a GET or POST for `path`.
std::string RequestLine(const std::string& method, const std::string& path);
/// The "Host: " line for the game server's address.
std::string HostLine(const ServerAddress& address);
/// The bytes of a request: each head line and then the blank line ending the
/// head, every one ended by CR LF, then the body exactly as given.
std::string RequestBytes(const std::vector<std::string>& headLines, const std::string& body = "");
/// Connects, sends the request of RequestBytes, reads the whole answer, closes.
/// Throws TransportError when the server cannot be reached or stops answering,
/// OperationCancelled when the context is cancelled.
std::string ExchangeRequest(const RequestContext& context,
                            const std::vector<std::string>& headLines,
                            const std::string& body = "");
