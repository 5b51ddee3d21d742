/*
 * Closes an owned descriptor when its holder ends, and writes whole strings to a descriptor that
 * stays the caller's to close.
 */
#include "base/file_descriptor.h"

#include <unistd.h>

#include <cerrno>

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
}

bool WriteAll(int fd, const std::string& content) {
    size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        // Nothing was written, so the same piece is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;  // a write of nothing would loop for ever
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}
