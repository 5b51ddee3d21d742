#pragma once
// Whether the desktop session has a message bus to reach the keyring through.

#include <string>

/// Why no session bus can be reached, or "" when one is announced: by
/// DBUS_SESSION_BUS_ADDRESS or a socket "bus" in XDG_RUNTIME_DIR. Anything
/// else would make the bus library start a bus of its own for the display.
std::string SessionBusProblem();
