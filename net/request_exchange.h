#pragma once
// One request and its answer over a fresh connection to the game server.

#include <string>
#include <vector>

/// The request line of a GET or POST for `path`.
std::string RequestLine(const std::string& method, const std::string& path);
/// The "Host: " line for the game server's current address.
std::string HostLine();
/// Connects, sends each line followed by LF, reads the whole answer, closes.
/// Throws TransportError when the server cannot be reached or stops answering.
std::string ExchangeRequest(const std::vector<std::string>& lines);
