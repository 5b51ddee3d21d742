#include "ui/section/tab_frame.h"

#include <wx/sizer.h>

#include "ui/main_icon.h"
#include "ui/section/tab_panel.h"

// clang-format off
wxBEGIN_EVENT_TABLE(TabFrame, wxFrame)
    EVT_CLOSE(TabFrame::OnClose)
wxEND_EVENT_TABLE()
// clang-format on

TabFrame::TabFrame(wxWindow* parent, const wxString& title, int section, Account& account,
                   std::string& sessionCookie, const wxPoint& position, const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, title, position, size, wxDEFAULT_FRAME_STYLE, "frame"),
      mainWindow_(parent) {
    SetIcons(MainIcons());
    sizer_ = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer_);
    Show(false);
    panel_ = new TabPanel(this, account, sessionCookie, section);
    sizer_->Add(panel_, 1, wxEXPAND, 0);
    sizer_->Layout();
    Show(true);
}

void TabFrame::OnClose(wxCloseEvent&) {
    // Destruction waits for idle time; no tick may reach the panel before it.
    panel_->StopTicker();
    if (mainWindow_) mainWindow_->Show(true);
    Destroy();
}
