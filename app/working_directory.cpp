#include "app/working_directory.h"

#include <sys/stat.h>
#include <unistd.h>
#include <wx/log.h>

#include <cerrno>

#include "files/file_names.h"
#include "net/login_log.h"
#include "ui/gettext.h"

namespace {
/// Creates the folder unless something of that name is there already.
void CreateFolder(const std::string& name, mode_t mode) {
    if (::mkdir(name.c_str(), mode) != 0 && errno != EEXIST)
        wxLogSysError(_("Directory '%s' couldn't be created"), name);
}
}  // namespace

std::string PrepareWorkingDirectory() {
    // The log holds the user name and the cookie's name: the folder is the user's alone.
    // An existing Logs folder keeps its modes: the user chose them, and the log itself is private.
    CreateFolder(LogDirectoryName, 0700);
    std::string problem;
    // Empties last run's log; nothing is written through this descriptor.
    LoginLogOpening opening;
    const int log = OpenLoginLog(true, opening);
    if (log >= 0)
        close(log);
    else if (opening == LoginLogOpening::Link)
        // TRANSLATORS: %s is the path of the login log.
        problem = Fill(Tr("%s is a link; the login log was not written."), {LoginLogPath()});
    else
        wxLogSysError(_("can't create file '%s'"), LoginLogPath());
    CreateFolder(QueueDirectoryName, 0777);
    return problem;
}
