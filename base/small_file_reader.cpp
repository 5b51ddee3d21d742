#include "base/small_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/file_descriptor.h"
#include "base/size_text.h"
#include "base/translate.h"

namespace {
std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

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
        problem = errno == ELOOP
                      ? Quoted(path) + Tr(" is a symbolic link, which is not followed.")
                      : Tr("Cannot open") + " " + Quoted(path) + ": " + std::strerror(errno);
        return SmallFileReading::Refused;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = Quoted(path) + Tr(" is not a plain file.");
        return SmallFileReading::Refused;
    }
    std::string text;
    // One byte past the limit tells a file that is too large from one that just fits.
    const size_t readLimit = maxBytes < SIZE_MAX ? maxBytes + 1 : maxBytes;
    if (!ReadUpTo(file.Get(), readLimit, text)) {
        problem = Tr("Cannot read") + " " + Quoted(path) + ": " + std::strerror(errno);
        return SmallFileReading::Refused;
    }
    if (text.size() > maxBytes) {
        problem = Quoted(path) + Tr(" is larger than ") + SizeText(maxBytes) + ".";
        return SmallFileReading::Refused;
    }
    content.swap(text);
    return SmallFileReading::Read;
}
