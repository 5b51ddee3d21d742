/*
 * Carries the program through its stages: OnInit prepares settings and folders and opens the main
 * window, OnRun runs the event loop, and OnExit closes the background operations. The windows and
 * these stages share context_, through which the boxes are shown as well.
 */
#include "app/quorvel_bot_app.h"

#include <wx/log.h>

#include "app/main_frame.h"
#include "app/working_directory.h"
#include "session/config_reader.h"
#include "session/failure_mapping.h"
#include "session/program_settings.h"
#include "ui/display_text.h"
#include "ui/gettext.h"
#include "ui/unexpected_error.h"

const char* const ExitTraceMask = "quorvel-exit";

bool QuorvelBotApp::OnInit() {
    std::string settingsProblem;
    // Must run before the loop below, whose list copies settingsProblem as it stands then.
    ProgramSettings::Load(settingsProblem);
    // Each told once; the program goes on without the log, or with default settings.
    for (const std::string& problem : {PrepareWorkingDirectory(), settingsProblem})
        if (!problem.empty())
            context_.prompts.ShowMessage(ToDisplay(problem), "Quorvel Bot",
                                         wxOK | wxICON_WARNING | wxSTAY_ON_TOP);
    // A Server: or Proxy: entry that cannot be used is told on the login page.
    frame_ =
        new MainFrame(context_, "Quorvel Bot", wxDefaultPosition, wxSize(320, 320), ReadConfig());
    frame_->Centre(wxBOTH | wxCENTRE_ON_SCREEN);
    frame_->Show();
    SetTopWindow(frame_);
    return true;
}

// Quit may come while OnInit is still building the window. No main loop runs yet for ExitMainLoop
// to stop, so the flag in quit_ is what keeps one from starting.
int QuorvelBotApp::OnRun() { return quit_.Ending() ? 0 : wxApp::OnRun(); }

int QuorvelBotApp::OnExit() {
    // Counted before Close, so the trace tells how many were at work when the end came.
    const size_t running = context_.operations.BackgroundCount();
    context_.operations.Close();
    wxLogTrace(ExitTraceMask, "exit: %lu background operations stopped",
               static_cast<unsigned long>(running));
    return wxApp::OnExit();
}

bool QuorvelBotApp::OnExceptionInMainLoop() {
    ShowUnexpectedError(context_.prompts, ToDisplay(CurrentExceptionText()));
    // Returning true keeps the main loop running; false would end it.
    return true;
}

void QuorvelBotApp::OnUnhandledException() {
    // TRANSLATORS: %s says what went wrong.
    context_.prompts.ShowMessage(
        wxString::Format(_("Quorvel Bot has to close: %s\n\nYour queue files are kept as they "
                           "were last saved."),
                         ToDisplay(CurrentExceptionText())),
        _("Quorvel Bot - Error"), wxOK | wxICON_ERROR | wxSTAY_ON_TOP);
}
