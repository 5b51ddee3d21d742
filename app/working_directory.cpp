#include "app/working_directory.h"

#include <wx/file.h>
#include <wx/filefn.h>

#include "game/constants.h"

void PrepareWorkingDirectory() {
    if (!wxDirExists(LogDirectoryName)) wxMkdir(LogDirectoryName, 0777);
    {
        // Truncates last run's log; nothing is written through this handle.
        wxFile log;
        log.Create(LoginLogPath(), true, wxS_DEFAULT);
    }
    if (!wxDirExists(QueueDirectoryName)) wxMkdir(QueueDirectoryName, 0777);
}
