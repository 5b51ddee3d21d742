#pragma once
// Whole-file reads and crash-safe writes for queue files.

#include <string>

/// Makes a write past the file-size limit (ulimit -f) fail with "File too large"
/// instead of ending the process, so that it is reported like any write error.
/// Called once at start.
void IgnoreFileSizeSignal();

/// Reads the whole file; false with a readable reason when it cannot.
bool ReadWholeFile(const std::string& path, std::string& content, std::string& error);
/// Writes content to a temporary file beside path and renames it over path,
/// so a failed write never leaves a half-written file or a temporary one. A
/// replaced regular file keeps its permission bits; a symbolic link is replaced
/// by a new file, never written through. The folder is flushed after the rename.
/// False with a reason.
bool WriteFileAtomically(const std::string& path, const std::string& content, std::string& error);
