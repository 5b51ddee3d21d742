#include "session/config_server_entry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/file_names.h"

namespace {
/// Closes the descriptor on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::string SystemProblem() { return std::strerror(errno); }

/// True when the file's last byte is a line end (or the file is empty).
bool EndsWithLineEnd(int fd, off_t size) {
    if (size == 0) return true;
    char last = '\n';
    return ::pread(fd, &last, 1, size - 1) == 1 && (last == '\n' || last == '\r');
}

bool WriteAll(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

std::string AppendServerEntry(const ServerAddress& address) {
    // O_NOFOLLOW: a link planted in the folder never redirects the write.
    const FileDescriptor file(
        ::open(ConfigFileName.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.get() < 0) return SystemProblem();
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return SystemProblem();
    if (!S_ISREG(info.st_mode)) return "it is not a plain file";
    std::string line = "Server:" + ServerAddressText(address) + ";\n";
    if (!EndsWithLineEnd(file.get(), info.st_size)) line.insert(0, "\n");
    if (!WriteAll(file.get(), line)) return SystemProblem();
    if (::fsync(file.get()) != 0) return SystemProblem();
    return "";
}
