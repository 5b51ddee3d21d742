#include "queue/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {
/// "what path: reason" from the current errno.
std::string SystemError(const std::string& what, const std::string& path) {
    return what + " \"" + path + "\": " + std::strerror(errno);
}

/// Writes all of content to fd, retrying short writes and interruptions.
bool WriteAll(int fd, const std::string& content) {
    size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

/// Closes fd and removes the temporary file, keeping the errno of the failure.
void Abandon(int fd, const std::string& tempPath) {
    const int saved = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(tempPath.c_str());
    errno = saved;
}
/// Creates a new file beside path (same folder, so the rename stays atomic); -1 on failure.
int CreateTempBeside(const std::string& path, std::string& tempPath) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        const int fd =
            ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

/// Gives the new file the permission bits of the regular file it replaces, if
/// there is one. A link is looked at, not followed: it is replaced by a file with
/// the umask's mode, and the file it pointed to keeps its mode and content.
bool KeepPermissions(int fd, const std::string& path) {
    struct stat existing;
    if (::lstat(path.c_str(), &existing) != 0)
        return errno == ENOENT;                   // a new file keeps the umask's mode
    if (!S_ISREG(existing.st_mode)) return true;  // the rename will refuse or replace a link
    return ::fchmod(fd, existing.st_mode & 0777) == 0;
}

/// The folder that holds path ("." for a bare name).
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

/// Flushes the folder entries to disk; a file system that cannot sync folders counts as done.
bool SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return synced;
}
}  // namespace

void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

bool ReadWholeFile(const std::string& path, std::string& content, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = SystemError("Cannot open", path);
        return false;
    }
    std::string text;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = SystemError("Cannot read", path);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    content.swap(text);
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& content, std::string& error) {
    if (path.empty()) {
        error = "No file name was given.";
        return false;
    }
    std::string tempPath;
    const int fd = CreateTempBeside(path, tempPath);
    if (fd < 0) {
        error = SystemError("Cannot create a temporary file for", path);
        return false;
    }
    if (!KeepPermissions(fd, path)) {
        error = SystemError("Cannot keep the permissions of", path);
        Abandon(fd, tempPath);
        return false;
    }
    if (!WriteAll(fd, content)) {
        error = SystemError("Cannot write", path);
        Abandon(fd, tempPath);
        return false;
    }
    if (::fsync(fd) != 0) {
        error = SystemError("Cannot flush", path);
        Abandon(fd, tempPath);
        return false;
    }
    if (::close(fd) != 0) {
        error = SystemError("Cannot close", path);
        Abandon(-1, tempPath);
        return false;
    }
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        error = SystemError("Cannot replace", path);
        Abandon(-1, tempPath);
        return false;
    }
    if (!SyncFolder(FolderOf(path))) {
        error = SystemError("Cannot flush the folder of", path);
        return false;
    }
    return true;
}
