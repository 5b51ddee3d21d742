#pragma once
// Where the game server is, how to reach it and how long and how much one
// request may take: read once from config.ini and handed down to every request.
// A plain value: the connections kept open to the server live beside it.

#include <cstddef>

#include "base/size_text.h"
#include "net/proxy_choice.h"
#include "net/server_address.h"

/// Limits of every request; a time of zero or less waits without end.
struct TransportLimits {
    int connectMs = 10000;             ///< name lookup, connect and TLS handshake together
    int receiveIdleMs = 30000;         ///< longest silence while sending or receiving
    int requestMs = 60000;             ///< the whole request, from the name lookup to the last byte
    size_t maxAnswerBytes = 32 * MiB;  ///< counted on the decoded answer
    size_t maxFlowBytes = 64 * MiB;    ///< what the answers of one flow hold at once
};

/// Connections the Resources read uses at once unless config.ini says otherwise.
constexpr int DefaultConnectionCount = 6;
constexpr int MaxConnectionCount = 8;

/// The game server as the whole program sees it.
struct ServerSettings {
    ServerAddress address = DefaultServerAddress();
    TransportLimits limits;
    int connections = DefaultConnectionCount;
    ProxySetting proxy;
};
