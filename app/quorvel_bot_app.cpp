#include "app/quorvel_bot_app.h"

#include "app/main_frame.h"
#include "app/working_directory.h"
#include "session/config_reader.h"
#include "session/program_settings.h"
#include "ui/display_text.h"
#include "ui/operation_runner.h"
#include "ui/prompts.h"

bool QuorvelBotApp::OnInit() {
    std::string settingsProblem;
    ProgramSettings::Load(settingsProblem);
    // Each told once; the program goes on without the log, or with default settings.
    for (const std::string& problem : {PrepareWorkingDirectory(), settingsProblem})
        if (!problem.empty())
            GetPrompts().ShowMessage(ToDisplay(problem), "Quorvel Bot",
                                     wxOK | wxICON_WARNING | wxSTAY_ON_TOP);
    // A Server: or Proxy: entry that cannot be used is told on the login page.
    frame_ = new MainFrame("Quorvel Bot", wxDefaultPosition, wxSize(320, 320), ReadConfig());
    frame_->Centre(wxBOTH | wxCENTRE_ON_SCREEN);
    frame_->Show();
    SetTopWindow(frame_);
    return true;
}

int QuorvelBotApp::OnExit() {
    Operations().Close();
    return wxApp::OnExit();
}

bool QuorvelBotApp::OnExceptionInMainLoop() {
    ShowUnexpectedError(ToDisplay(CurrentExceptionText()));
    return true;
}

void QuorvelBotApp::OnUnhandledException() {
    GetPrompts().ShowMessage("Quorvel Bot has to close: " + ToDisplay(CurrentExceptionText()) +
                                 "\n\nYour queue files are kept as they were last saved.",
                             "Quorvel Bot - Error", wxOK | wxICON_ERROR | wxSTAY_ON_TOP);
}
