#pragma once
// The game server's host name to an IPv4 address, within a deadline.

#include <netinet/in.h>

#include <string>

#include "net/cancel_token.h"
#include "net/waiting.h"

/// The first IPv4 address of the host (port 0). A numeric address is taken as
/// it is; a name is looked up on a helper thread that is left behind when the
/// deadline passes or the token is cancelled. Throws TransportError or
/// OperationCancelled. `limitMs` only words the time-out message.
sockaddr_in LookUpAddress(const std::string& host, WaitClock::time_point deadline, int limitMs,
                          const CancelToken& cancel);
