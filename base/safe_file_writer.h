#pragma once
// The one way the program replaces a file of its working folder: the new text
// goes to a temporary file beside it, reaches the disk, and is renamed over the
// old one, so a crash or a full disk leaves the old file or the new, never half.

#include <sys/types.h>

#include <string>

/// Makes a write past the file-size limit (ulimit -f) fail with "File too large"
/// instead of ending the process, so that it is reported like any write error.
/// Called once at start.
void IgnoreFileSizeSignal();

/// Writes content to a new temporary file in the open folder `folder` (opened
/// O_EXCL | O_NOFOLLOW), flushes it and renames it over `name` in that folder.
/// A replaced regular file keeps its permission bits (looked at with lstat); a
/// new file, or one replacing a symbolic link, gets newMode under the umask: a
/// link is replaced, never written through. `shownName` names the file in the
/// error. False with a reason; no temporary file is left behind either way.
bool ReplaceFileAt(int folder, const std::string& name, const std::string& content, mode_t newMode,
                   const std::string& shownName, std::string& error);

/// ReplaceFileAt for a path: the folder is opened (a link to a folder is
/// followed, a link in the file's place is not), and flushed after the rename.
bool WriteFileAtomically(const std::string& path, const std::string& content, std::string& error,
                         mode_t newMode = 0666);
