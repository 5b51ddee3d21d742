#pragma once
// Remembering the game server the player typed on the login page: one line
// appended to config.ini, never a rewrite of what the player wrote there.

#include <string>

#include "net/server_address.h"

/// Appends "Server:<address>;" to config.ini, creating it readable by its
/// owner alone when missing; a symbolic link or anything but a plain file is
/// refused. Returns "" on success, else what went wrong, for the user.
std::string AppendServerEntry(const ServerAddress& address);
