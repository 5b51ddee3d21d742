#pragma once
// A loopback port for a test server that picks no port of its own.

#include <cstdint>

/// A port on 127.0.0.1 that nothing listens on right now.
uint16_t FreeLoopbackPort();
