#pragma once
// What the program remembers about its working folder for itself, in a file
// of its own beside config.ini (which it never writes). No secret goes here.

#include <string>

/// Whether the flag was set in this folder; false when the file is missing or unreadable.
bool HasFolderFlag(const std::string& name);
/// Sets the flag, keeping the file's other lines; false when the file could not be written.
bool SetFolderFlag(const std::string& name);
