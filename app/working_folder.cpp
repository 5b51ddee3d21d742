#include "app/working_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "app/command_line.h"
#include "base/translate.h"

namespace {

const char* const FolderName = "quorvel-bot";

/// The home folder from the password database, for sessions started without HOME.
std::string HomeFromPasswordDatabase() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir)
        return {};
    return found->pw_dir;
}

/// Creates each missing folder along the path with mode 0700: the folder will hold
/// config.ini with the password in it.
std::string CreateFolders(const std::string& path) {
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string prefix = path.substr(0, end);
        if (!prefix.empty() && ::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            // TRANSLATORS: the folder, then the system's reason.
            return TrWithSystemReason(TrMark("cannot create the folder %s: %s"), prefix);
        if (end == std::string::npos) return {};
    }
}

std::string EnterFolder(const std::string& path) {
    struct stat info {};
    // TRANSLATORS: the folder, then the system's reason.
    if (::stat(path.c_str(), &info) != 0)
        return TrWithSystemReason(TrMark("cannot use the folder %s: %s"), path);
    if (!S_ISDIR(info.st_mode)) return Fill(Tr("cannot use %s: it is not a folder"), {path});
    // TRANSLATORS: the folder, then the system's reason.
    if (::chdir(path.c_str()) != 0)
        return TrWithSystemReason(TrMark("cannot enter the folder %s: %s"), path);
    return {};
}

}  // namespace

std::string DesktopFolder(const char* xdgDataHome, const char* home) {
    // Relative values are invalid for the XDG variables and are ignored.
    if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/" + FolderName;
    if (home && home[0] == '/') return std::string(home) + "/.local/share/" + FolderName;
    return {};
}

std::string EnterWorkingFolder(const CommandLine& line) {
    if (line.desktop) {
        std::string folder = DesktopFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        if (folder.empty()) {
            const std::string home = HomeFromPasswordDatabase();
            folder = DesktopFolder(nullptr, home.c_str());
        }
        if (folder.empty()) return Tr("no home folder known: set HOME or XDG_DATA_HOME");
        const std::string problem = CreateFolders(folder);
        if (!problem.empty()) return problem;
        return EnterFolder(folder);
    }
    if (!line.folder.empty()) return EnterFolder(line.folder);
    return {};
}
