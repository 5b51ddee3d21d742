#include "app/program_quit.h"

#include <wx/app.h>

bool ProgramQuit::Quit(bool mayAsk) {
    // Asked once: a second way out (the close box after Ctrl+Q) finds the answer given.
    if (ending_) return true;
    if (mayAsk && !windows_.AgreeToEnd()) return false;
    ending_ = true;
    // The application's OnExit follows; the toolkit then closes every window.
    if (wxTheApp) wxTheApp->ExitMainLoop();
    return true;
}
