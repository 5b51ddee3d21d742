#include "base/small_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/file_descriptor.h"
#include "base/size_text.h"
#include "base/translate.h"

namespace {

/// Reads up to limit bytes; false with errno on a read error.
bool ReadUpTo(int fd, size_t limit, std::string& text) {
    char buffer[64 * 1024];
    while (text.size() < limit) {
        const size_t wanted = std::min(sizeof buffer, limit - text.size());
        const ssize_t n = ::read(fd, buffer, wanted);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    return true;
}
}  // namespace

SmallFileReading ReadSmallFile(const std::string& path, size_t maxBytes, std::string& content,
                               std::string& problem) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.Valid()) {
        if (errno == ENOENT) return SmallFileReading::Missing;
        // TRANSLATORS: %s is the file.
        problem = errno == ELOOP
                      ? Fill(Tr("\"%s\" is a symbolic link, which is not followed."), {path})
                      // TRANSLATORS: the file, then the system's reason.
                      : TrWithSystemReason(TrMark("Cannot open \"%s\": %s"), path);
        return SmallFileReading::Refused;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        // TRANSLATORS: %s is the file.
        problem = Fill(Tr("\"%s\" is not a plain file."), {path});
        return SmallFileReading::Refused;
    }
    std::string text;
    // One byte past the limit tells a file that is too large from one that just fits.
    const size_t readLimit = maxBytes < SIZE_MAX ? maxBytes + 1 : maxBytes;
    if (!ReadUpTo(file.Get(), readLimit, text)) {
        // TRANSLATORS: the file, then the system's reason.
        problem = TrWithSystemReason(TrMark("Cannot read \"%s\": %s"), path);
        return SmallFileReading::Refused;
    }
    if (text.size() > maxBytes) {
        // TRANSLATORS: the file, then its largest size, such as "64 KiB".
        problem = Fill(Tr("\"%s\" is larger than %s."), {path, SizeText(maxBytes)});
        return SmallFileReading::Refused;
    }
    content.swap(text);
    return SmallFileReading::Read;
}
