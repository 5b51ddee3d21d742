#pragma once
// The one way the program reads a small file of its working folder (config.ini,
// its own settings, queue files): a link, a FIFO, a device or a file past the
// caller's limit is refused at once, never waited on or read to its end.

#include <cstddef>
#include <string>

/// How reading a small file ended.
enum class SmallFileReading {
    Read,     ///< `content` holds the whole file
    Missing,  ///< nothing has that name
    Refused,  ///< `problem` says why: a link, not a plain file, too large, unreadable
};

/// Reads the whole file at path when it is a regular file of at most maxBytes:
/// opened O_NOFOLLOW | O_NONBLOCK, looked at with fstat before a byte is read,
/// and never more than maxBytes + 1 bytes read. `content` is left as it was
/// unless the file is read; `problem` names the path and the reason.
SmallFileReading ReadSmallFile(const std::string& path, size_t maxBytes, std::string& content,
                               std::string& problem);
