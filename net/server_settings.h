#pragma once
// Where the game server is and how long and how much one request may take:
// read once from config.ini and handed down to every request.

#include <cstddef>

#include "net/server_address.h"

/// Limits of every connection; a time of zero or less waits without end.
struct TransportLimits {
    int connectMs = 10000;      ///< name lookup and connect together
    int receiveIdleMs = 30000;  ///< longest silence while sending or receiving
    int requestMs = 60000;      ///< the whole request, from the name lookup to the last byte
    size_t maxAnswerBytes = 32 * 1024 * 1024;
};

/// Connections the Resources read uses at once unless config.ini says otherwise.
constexpr int DefaultConnectionCount = 6;
constexpr int MaxConnectionCount = 8;

/// The game server as the whole program sees it.
struct ServerSettings {
    ServerAddress address = DefaultServerAddress();
    TransportLimits limits;
    int connections = DefaultConnectionCount;
};
