#include "app/quorvel_bot_app.h"

#include "app/main_frame.h"
#include "app/working_directory.h"

bool QuorvelBotApp::OnInit() {
    PrepareWorkingDirectory();
    frame_ = new MainFrame("Quorvel Bot", wxDefaultPosition, wxSize(320, 320));
    frame_->Centre(wxBOTH | wxCENTRE_ON_SCREEN);
    frame_->Show();
    SetTopWindow(frame_);
    return true;
}
