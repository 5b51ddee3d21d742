#pragma once
// Whole-file reads and crash-safe writes for queue files.

#include <string>

/// Reads the whole file; false with a readable reason when it cannot.
bool ReadWholeFile(const std::string& path, std::string& content, std::string& error);
/// Writes content to a temporary file beside path and renames it over path,
/// so a failed write never leaves a half-written file or a temporary one. A
/// replaced file keeps its permission bits; the folder is flushed after the
/// rename. False with a reason.
bool WriteFileAtomically(const std::string& path, const std::string& content, std::string& error);
