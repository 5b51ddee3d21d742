#include "base/safe_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

#include "base/file_descriptor.h"
#include "base/translate.h"

namespace {

/// Closes fd and removes the temporary file, keeping the errno of the failure.
void Abandon(int fd, int folder, const std::string& tempName) {
    const int saved = errno;
    if (fd >= 0) ::close(fd);
    ::unlinkat(folder, tempName.c_str(), 0);
    errno = saved;
}

/// Creates a new file beside name (same folder, so the rename stays atomic); -1 on failure.
int CreateTempBeside(int folder, const std::string& name, mode_t mode, std::string& tempName) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        const int fd = ::openat(folder, tempName.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

/// Gives the new file the permission bits of the regular file it replaces, if
/// there is one. A link is looked at, not followed: it is replaced by a file with
/// the new mode, and the file it pointed to keeps its mode and content.
bool KeepPermissions(int fd, int folder, const std::string& name) {
    struct stat existing {};
    if (::fstatat(folder, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;                   // a new file keeps the new mode
    if (!S_ISREG(existing.st_mode)) return true;  // the rename will refuse or replace it
    return ::fchmod(fd, existing.st_mode & 07777) == 0;
}

/// Flushes the folder entries to disk; a file system that cannot sync folders counts as done.
bool SyncFolder(int folder) { return ::fsync(folder) == 0 || errno == EINVAL; }

/// The folder part of a path ("." for a bare name) and the name after the last slash.
void SplitPath(const std::string& path, std::string& folder, std::string& name) {
    const size_t slash = path.find_last_of('/');
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

bool ReplaceFileAt(int folder, const std::string& name, const std::string& content, mode_t newMode,
                   const std::string& shownName, std::string& error) {
    std::string tempName;
    const int fd = CreateTempBeside(folder, name, newMode, tempName);
    if (fd < 0) {
        error = TrWithSystemReason(
            // TRANSLATORS: in this and the next texts: the file, then the system's reason.
            TrMark("Cannot create a temporary file for \"%s\": %s"), shownName);
        return false;
    }
    const char* failed = nullptr;
    if (!KeepPermissions(fd, folder, name))
        failed = TrMark("Cannot keep the permissions of \"%s\": %s");
    else if (!WriteAll(fd, content))
        failed = TrMark("Cannot write \"%s\": %s");
    else if (::fsync(fd) != 0)
        failed = TrMark("Cannot flush \"%s\": %s");
    if (failed) {
        error = TrWithSystemReason(failed, shownName);
        Abandon(fd, folder, tempName);
        return false;
    }
    if (::close(fd) != 0) {
        error = TrWithSystemReason(TrMark("Cannot close \"%s\": %s"), shownName);
        Abandon(-1, folder, tempName);
        return false;
    }
    if (::renameat(folder, tempName.c_str(), folder, name.c_str()) != 0) {
        error = TrWithSystemReason(TrMark("Cannot replace \"%s\": %s"), shownName);
        Abandon(-1, folder, tempName);
        return false;
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& content, std::string& error,
                         mode_t newMode) {
    std::string folderPath;
    std::string name;
    SplitPath(path, folderPath, name);
    if (name.empty() || name == "." || name == "..") {
        error = Tr("No file name was given.");
        return false;
    }
    const int folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        error = TrWithSystemReason(TrMark("Cannot create a temporary file for \"%s\": %s"), path);
        return false;
    }
    bool written = ReplaceFileAt(folder, name, content, newMode, path, error);
    if (written && !SyncFolder(folder)) {
        error = TrWithSystemReason(TrMark("Cannot flush the folder of \"%s\": %s"), path);
        written = false;
    }
    const int saved = errno;
    ::close(folder);
    errno = saved;
    return written;
}
