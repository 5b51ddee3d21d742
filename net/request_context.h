#pragma once

#include "base/cancel_token.h"
#include "net/server_settings.h"

/// What every request needs: the server with its limits, and the signal that stops it.
struct RequestContext {
    ServerSettings server;
    CancelToken cancel;
};
