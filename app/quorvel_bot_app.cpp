#include "app/quorvel_bot_app.h"

#include "app/config_reader.h"
#include "app/main_frame.h"
#include "app/working_directory.h"
#include "ui/display_text.h"
#include "ui/operation_runner.h"
#include "ui/prompts.h"

bool QuorvelBotApp::OnInit() {
    const std::string folderProblem = PrepareWorkingDirectory();
    if (!folderProblem.empty())  // told once; the program goes on without the log
        GetPrompts().ShowMessage(ToDisplay(folderProblem), "Quorvel Bot",
                                 wxOK | wxICON_WARNING | wxSTAY_ON_TOP);
    // A game server address that cannot be read is refused, never guessed at.
    const std::string serverProblem = ServerEntryProblem();
    if (!serverProblem.empty()) {
        GetPrompts().ShowMessage(ToDisplay(serverProblem), "Quorvel Bot",
                                 wxOK | wxICON_ERROR | wxSTAY_ON_TOP);
        return false;
    }
    frame_ = new MainFrame("Quorvel Bot", wxDefaultPosition, wxSize(320, 320));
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
