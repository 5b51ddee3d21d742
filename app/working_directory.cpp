#include "app/working_directory.h"

#include <sys/stat.h>
#include <unistd.h>
#include <wx/file.h>
#include <wx/filefn.h>

#include "game/constants.h"

namespace {
/// Narrows the emptied log to the user alone, also when an earlier run left it
/// wider; files that are not the user's own regular files are left as they are.
void KeepLogPrivate(wxFile& log) {
    struct stat info {};
    if (fstat(log.fd(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid())
        fchmod(log.fd(), S_IRUSR | S_IWUSR);
}
}  // namespace

void PrepareWorkingDirectory() {
    // The log holds the user name and the cookie's name: the folder is the user's alone.
    // An existing Logs folder keeps its modes: the user chose them, and the log itself is private.
    if (!wxDirExists(LogDirectoryName)) wxMkdir(LogDirectoryName, 0700);
    {
        // Truncates last run's log; nothing is written through this handle.
        wxFile log;
        if (log.Create(LoginLogPath(), true, wxS_IRUSR | wxS_IWUSR)) KeepLogPrivate(log);
    }
    if (!wxDirExists(QueueDirectoryName)) wxMkdir(QueueDirectoryName, 0777);
}
