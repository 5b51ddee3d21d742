#pragma once
// Remembering the game server the player typed on the login page: one
// "Server:" line added at the end of config.ini, every other entry reading as
// the player wrote it.

#include <string>

#include "net/server_address.h"

/// The text with "Server:<address>;" added as its last line: an entry left
/// without its ';' is ended first, and the line end follows the file's own
/// (CR LF or LF). False when the result would not read the same entries as the
/// text, with the new Server: entry, as ParseConfigText reads them.
bool TextWithServerEntry(const std::string& text, const ServerAddress& address,
                         std::string& result);

/// Adds the entry to config.ini through the safe writer, creating the file
/// readable by its owner alone when missing. A link, a file with a second
/// name, anything but a plain file or a file past MaxConfigBytes is left alone.
/// The file is read back; when it does not hold what was written, the old
/// text is put back. Returns "" on success, else what went wrong, for the user
/// (whether the file was put back as it was is part of it).
std::string AppendServerEntry(const ServerAddress& address);
