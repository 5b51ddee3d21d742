#pragma once

#include <wx/app.h>

#include "app/program_quit.h"
#include "keyring/secret_service_keyring.h"
#include "ui/progress.h"
#include "ui/prompts.h"
#include "ui/ui_context.h"

class MainFrame;

/// The trace mask under which OnExit tells what it stopped (WXTRACE=quorvel-exit).
extern const char* const ExitTraceMask;

/// The application: prepares the working directory, makes what the windows
/// share and opens the main window.
class QuorvelBotApp : public wxApp {
public:
    bool OnInit() override;
    /// Ends at once when the program was asked to end before its main loop ran.
    int OnRun() override;
    /// Background work is stopped and waited for while the toolkit still stands.
    int OnExit() override;
    /// An exception that left an event handler: a box, then the program goes on.
    bool OnExceptionInMainLoop() override;
    /// An exception that nothing caught: a box before the program ends.
    void OnUnhandledException() override;

private:
    DialogPrompts dialogs_;
    DialogProgressFactory progress_;
    /// The desktop's keyring, the one the login page uses.
    SecretServiceKeyring keyring_;
    ProgramQuit quit_;
    UiContext context_{dialogs_, progress_, keyring_, quit_.Windows(), quit_};
    MainFrame* frame_ = nullptr;  // owned by the toolkit
};
