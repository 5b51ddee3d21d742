#pragma once
// What the tests' server processes (web servers, proxies) share: starting one
// in a process group of its own, asking whether it listens, reading its files.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

/// Starts arguments[0] (a path) with the arguments, its standard output and
/// error in `outputPath`, in a process group of its own so that stopping the
/// group reaches its children too. Throws when it cannot fork.
pid_t StartInOwnGroup(std::vector<std::string> arguments, const std::string& outputPath);
/// True when something accepts connections on 127.0.0.1:port.
bool AcceptsOnLoopback(uint16_t port);
/// The whole file, or "" when it cannot be read.
std::string ReadWholeFile(const std::string& path);
