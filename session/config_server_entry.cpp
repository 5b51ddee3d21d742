#include "session/config_server_entry.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "base/safe_file_writer.h"
#include "base/size_text.h"
#include "base/small_file_reader.h"
#include "base/translate.h"
#include "files/file_names.h"
#include "session/config_reader.h"

namespace {
bool SameEntries(const ConfigValues& a, const ConfigValues& b) {
    return a.userName == b.userName && a.password == b.password && a.server == b.server &&
           a.connections == b.connections && a.proxy == b.proxy && a.refresh == b.refresh &&
           a.autoLogin == b.autoLogin;
}

/// True when the text reads as `old` did, with `server` as its Server: entry.
bool ReadsAsBefore(const std::string& text, const ConfigValues& old, const std::string& server) {
    ConfigValues expected = old;
    expected.server = server;
    return SameEntries(ParseConfigText(text), expected);
}

/// Why config.ini may not be replaced: a link or a second name would be cut
/// off from the new file. "" when it may (or is missing).
std::string LinkProblem() {
    struct stat info {};
    if (::lstat(ConfigFileName.c_str(), &info) != 0)
        return errno == ENOENT ? "" : std::string(std::strerror(errno));
    if (S_ISLNK(info.st_mode)) return Tr("it is a symbolic link");
    if (!S_ISREG(info.st_mode)) return Tr("it is not a plain file");
    if (info.st_nlink > 1) return Tr("it has more than one name (a hard link)");
    return "";
}

/// The text of config.ini as it is now ("" when missing); nothing when it cannot be read.
std::optional<std::string> CurrentText(std::string& problem) {
    std::string text;
    std::string reason;
    switch (ReadSmallFile(ConfigFileName, MaxConfigBytes, text, reason)) {
        case SmallFileReading::Read:
            return text;
        case SmallFileReading::Missing:
            return std::string();
        default:
            problem = reason;
            return std::nullopt;
    }
}

/// Puts the old text back after a write that did not read back as meant.
std::string PutBack(const std::string& old, const std::string& why) {
    std::string error;
    if (WriteFileAtomically(ConfigFileName, old, error, 0600))
        // TRANSLATORS: %s says why the line could not be added.
        return Fill(Tr("%s; the file was put back as it was"), {why});
    // TRANSLATORS: why the line could not be added, then why the old file could not be
    // written again.
    return Fill(Tr("%s, and it could not be put back as it was: %s"), {why, error});
}
}  // namespace

bool TextWithServerEntry(const std::string& text, const ServerAddress& address,
                         std::string& result) {
    const ConfigValues old = ParseConfigText(text);
    const std::string server = ServerAddressText(address);
    const std::string lineEnd = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    result = text;
    // "Password:secret" with nothing after it would take the new line into the password.
    if (old.lastEntryOpen) result += ";";
    if (!result.empty() && result.back() != '\n') result += lineEnd;
    result += "Server:" + server + ";" + lineEnd;
    return ReadsAsBefore(result, old, server);
}

std::string AppendServerEntry(const ServerAddress& address) {
    std::string problem = LinkProblem();
    if (!problem.empty()) return problem;
    const std::optional<std::string> old = CurrentText(problem);
    if (!old) return problem;
    // A NUL ends what the program reads: a line behind one would never count.
    if (old->find('\0') != std::string::npos) return Tr("it holds a NUL byte");
    std::string text;
    if (!TextWithServerEntry(*old, address, text))
        return Tr("its entries would not read the same with the line added");
    if (text.size() > MaxConfigBytes)
        // TRANSLATORS: %s is a size, such as "64 KiB".
        return Fill(Tr("it would grow past %s"), {SizeText(MaxConfigBytes)});
    if (!WriteFileAtomically(ConfigFileName, text, problem, 0600)) return problem;
    std::string written;
    std::string reason;
    if (ReadSmallFile(ConfigFileName, MaxConfigBytes, written, reason) != SmallFileReading::Read)
        // TRANSLATORS: %s says why the file could not be read.
        return PutBack(*old, Fill(Tr("it could not be read back: %s"), {reason}));
    if (written != text) return PutBack(*old, Tr("it did not read back as written"));
    return "";
}
