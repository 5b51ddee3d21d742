#pragma once
// Where the program works: config.ini, Logs/ and Queues/ sit in that folder.

#include <string>

struct CommandLine;

/// The launcher's per-user folder: $XDG_DATA_HOME/quorvel-bot when that variable holds an
/// absolute path, else HOME/.local/share/quorvel-bot. Empty when neither is known.
std::string DesktopFolder(const char* xdgDataHome, const char* home);

/// Makes the folder the command line names the current one, creating the desktop folder
/// (private to the user) when missing. Returns why it could not, or an empty text.
std::string EnterWorkingFolder(const CommandLine& line);
