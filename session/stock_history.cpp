#include "session/stock_history.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "base/file_descriptor.h"
#include "base/safe_file_writer.h"
#include "base/translate.h"
#include "game/village_id.h"

const char* const HistoryFolderName = "History";
const char* const HistoryLockName = ".lock";

namespace {

/// The last HistoryReadLimit bytes of an open file.
bool ReadTail(int fd, std::string& content) {
    struct stat info;
    if (::fstat(fd, &info) != 0) return false;
    off_t start = 0;
    if (info.st_size > static_cast<off_t>(HistoryReadLimit))
        start = info.st_size - static_cast<off_t>(HistoryReadLimit);
    content.clear();
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, start);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        content.append(buffer, static_cast<size_t>(n));
        start += n;
    }
}

/// A regular file, opened without following a link; a message when it is something else.
bool CheckRegular(int fd, const std::string& name, std::string& error) {
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        // TRANSLATORS: in this and the next texts: the file or folder, then the system's reason.
        error = TrWithSystemReason(TrMark("Cannot look at %s: %s."), name);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        // TRANSLATORS: %s is the history file.
        error = Fill(Tr("%s is not a plain file."), {name});
        return false;
    }
    return true;
}

/// The end of the open history file `name`, when it is a regular file; false with a reason.
bool ReadOpened(int fd, const std::string& name, std::string& content, std::string& error) {
    if (!CheckRegular(fd, name, error)) return false;
    if (ReadTail(fd, content)) return true;
    error = TrWithSystemReason(TrMark("Cannot read the history %s: %s."), name);
    return false;
}

/// The header, every kept reading and the new one, in a new file renamed over the old.
bool Rewrite(int folder, const std::string& name, const std::vector<StockReading>& old,
             const StockReading& reading, std::string& error) {
    std::string content = std::string(HistoryHeader) + "\n";
    for (const StockReading& line : old)
        if (line.time >= reading.time - HistoryKeptSeconds) content += FormatReading(line) + "\n";
    content += FormatReading(reading) + "\n";
    return ReplaceFileAt(folder, name, content, 0600, name, error);
}

/// Holds the folder's lock file locked. Appends and rewrites of every village
/// take it, so an append never lands in a file that a rewrite has just replaced
/// (a lock on the history file itself would stay with the replaced file).
class FolderLock {
public:
    FolderLock(int folder, std::string& error)
        : fd_(::openat(folder, HistoryLockName, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600)) {
        if (!fd_.Valid()) {
            error =
                TrWithSystemReason(TrMark("Cannot open the history lock %s: %s."), HistoryLockName);
            return;
        }
        int locked = ::flock(fd_.Get(), LOCK_EX);
        while (locked != 0 && errno == EINTR) locked = ::flock(fd_.Get(), LOCK_EX);
    }
    bool Held() const { return fd_.Valid(); }

private:
    FileDescriptor fd_;  // closing it lets the lock go
};

/// Opens the folder (made 0700 when new or looser), without following a link.
int OpenFolder(const std::string& folder, bool create, std::string& error) {
    if (create && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = TrWithSystemReason(TrMark("Cannot create the folder %s: %s."), folder);
        return -1;
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = TrWithSystemReason(TrMark("Cannot open the folder %s: %s."), folder);
        return -1;
    }
    struct stat info;
    // The readings say when the player is at the computer: for the user alone.
    if (create && ::fstat(fd, &info) == 0 && (info.st_mode & 077) != 0) ::fchmod(fd, 0700);
    return fd;
}

bool CheckVillageId(const std::string& villageId, std::string& error) {
    if (IsVillageId(villageId)) return true;
    error = Tr("The village has no usable number, so its history cannot be kept.");
    return false;
}

}  // namespace

StockHistory::StockHistory(std::string folder) : folder_(std::move(folder)) {}

bool StockHistory::Append(const std::string& villageId, const StockReading& reading,
                          std::string& error) const {
    if (!CheckVillageId(villageId, error)) return false;
    const FileDescriptor folder(OpenFolder(folder_, true, error));
    if (!folder.Valid()) return false;
    // Two windows, or two programs in one folder, may write at once.
    const FolderLock lock(folder.Get(), error);
    if (!lock.Held()) return false;
    const std::string name = villageId + ".csv";
    const FileDescriptor file(::openat(folder.Get(), name.c_str(),
                                       O_RDWR | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.Valid()) {
        error = TrWithSystemReason(TrMark("Cannot open the history %s: %s."), name);
        return false;
    }
    std::string content;
    if (!ReadOpened(file.Get(), name, content, error)) return false;
    const std::vector<StockReading> old = ParseHistory(content);
    if (!old.empty() && old.front().time < reading.time - HistoryKeptSeconds)
        return Rewrite(folder.Get(), name, old, reading, error);
    std::string line;
    if (content.empty())
        line = std::string(HistoryHeader) + "\n";
    else if (content.back() != '\n')
        line = "\n";  // a line cut short by a crash stays apart from the new one
    line += FormatReading(reading) + "\n";
    if (!WriteAll(file.Get(), line)) {
        error = TrWithSystemReason(TrMark("Cannot write the history %s: %s."), name);
        return false;
    }
    return true;
}

bool StockHistory::Read(const std::string& villageId, std::vector<StockReading>& readings,
                        std::string& error) const {
    readings.clear();
    if (!CheckVillageId(villageId, error)) return false;
    struct stat info;
    if (::lstat(folder_.c_str(), &info) != 0 && errno == ENOENT) return true;  // nothing kept yet
    const FileDescriptor folder(OpenFolder(folder_, false, error));
    if (!folder.Valid()) return false;
    const std::string name = villageId + ".csv";
    const FileDescriptor file(
        ::openat(folder.Get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!file.Valid()) {
        if (errno == ENOENT) return true;
        error = TrWithSystemReason(TrMark("Cannot open the history %s: %s."), name);
        return false;
    }
    std::string content;
    if (!ReadOpened(file.Get(), name, content, error)) return false;
    readings = ParseHistory(content);
    return true;
}
