#include "net/login_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/utf8_text.h"
#include "files/file_names.h"

namespace {
const char* const Hex = "0123456789abcdef";

/// A byte as the log shows it: \r, \n, \x and two lower-case hex digits for
/// a control byte (below 0x20, DEL, and 0x80 to 0x9F, which a reader taking
/// the log as Latin-1 would take for C1 controls), else the byte itself.
void AppendVisible(char c, std::string& text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '\n')
        text += "\\n";
    else if (c == '\r')
        text += "\\r";
    else if (byte < 0x20 || (byte >= 0x7f && byte <= 0x9f))
        text += {'\\', 'x', Hex[byte >> 4], Hex[byte & 0xf]};
    else
        text += c;
}

/// A control or direction character of UTF-8 text as \u and four hex digits.
void AppendCodePoint(char32_t c, std::string& text) {
    text += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) text += Hex[(c >> shift) & 0xf];
}

/// The message as one bounded log line: control and direction characters
/// spelled out, the length capped. A valid UTF-8 sequence is one character; any
/// other byte stands alone.
std::string LogLineText(const std::string& message) {
    const bool cut = message.size() > LoggedMessageLimit;
    const std::string_view kept = std::string_view(message).substr(0, LoggedMessageLimit);
    std::string text;
    for (size_t i = 0; i < kept.size();) {
        char32_t c = 0;
        const size_t length = Utf8SequenceAt(kept, i, c);
        if (length > 1 && IsControlOrBidi(c))
            AppendCodePoint(c, text);
        else if (length > 1)
            text.append(kept.substr(i, length));
        else
            AppendVisible(kept[i], text);
        i += length > 1 ? length : 1;
    }
    if (cut) text += "... (" + std::to_string(message.size()) + " bytes)";
    return text;
}

/// True when path names a symbolic link itself.
bool IsLink(int folder, const char* path) {
    struct stat info {};
    return fstatat(folder, path, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

/// Closes fd and gives -1 with the reason.
int Refuse(int fd, LoginLogOpening reason, LoginLogOpening& opening) {
    if (fd >= 0) close(fd);
    opening = reason;
    return -1;
}
}  // namespace

int OpenLoginLog(bool empty, LoginLogOpening& opening) {
    const int folder =
        open(LogDirectoryName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return Refuse(-1,
                      IsLink(AT_FDCWD, LogDirectoryName.c_str()) ? LoginLogOpening::Link
                                                                 : LoginLogOpening::Unavailable,
                      opening);
    // Non-blocking: a FIFO in the log's place must not stop the program until a reader comes.
    const int fd = openat(folder, LoginLogFileName.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                          0600);  // only the user may read it: it holds the user name
    const bool link = fd < 0 && IsLink(folder, LoginLogFileName.c_str());
    close(folder);
    if (fd < 0)
        return Refuse(-1, link ? LoginLogOpening::Link : LoginLogOpening::Unavailable, opening);
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return Refuse(fd, LoginLogOpening::Unavailable, opening);
    // A second name (a hard link) could be any file of the user's elsewhere on the disk.
    if (info.st_nlink > 1) return Refuse(fd, LoginLogOpening::Link, opening);
    fcntl(fd, F_SETFL, O_APPEND);
    if (empty) {
        if (ftruncate(fd, 0) != 0) return Refuse(fd, LoginLogOpening::Unavailable, opening);
        // Also narrows a log that an earlier run left wider; another user's file keeps its mode.
        if (info.st_uid == geteuid()) fchmod(fd, S_IRUSR | S_IWUSR);
    }
    opening = LoginLogOpening::Opened;
    return fd;
}

LoginLogSession::LoginLogSession() {
    LoginLogOpening opening;
    file_ = OpenLoginLog(false, opening);  // a link was told at start; the lines are lost
}

LoginLogSession::~LoginLogSession() {
    if (file_ >= 0) close(file_);
}

void LoginLogSession::Write(const std::string& message) {
    if (file_ < 0) return;  // the log is a help, not a duty: the login goes on without it
    std::string line = "[" + FormatTimeStamp(std::time(nullptr)) + "]\t";
    line += LogLineText(message);
    line += '\n';
    // One write per line keeps each line whole in a file opened for appending.
    ssize_t written = write(file_, line.data(), line.size());
    (void)written;
}

void LoginLogSession::WriteInputNames(const std::vector<std::string>& names) {
    const size_t logged = names.size() < LoggedInputNameLimit ? names.size() : LoggedInputNameLimit;
    for (size_t i = 0; i < logged; ++i) Write(names[i]);
    if (logged < names.size())
        Write(std::to_string(names.size() - logged) +
              " more input names were left out of the log.");
}

void WriteLoginLog(const std::string& message) { LoginLogSession().Write(message); }

std::string FormatTimeStamp(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[16];
    size_t length = std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return std::string(text, length);
}
