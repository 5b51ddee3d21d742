#include "app/main_frame.h"

#include <wx/accel.h>
#include <wx/sizer.h>

#include <cstdlib>

#include "ui/main/main_panel.h"
#include "ui/main_icon.h"
#include "ui/section/section_window.h"

MainFrame::MainFrame(const wxString& title, const wxPoint& position, const wxSize& size,
                     const Config& config) {
    Create(nullptr, wxID_ANY, title, position, size, wxDEFAULT_FRAME_STYLE, "frame");
    Bind(wxEVT_CLOSE_WINDOW, &MainFrame::OnClose, this);
    Bind(wxEVT_MENU, &MainFrame::OnQuit, this, wxID_EXIT);
    SetIcons(MainIcons());
    wxAcceleratorEntry quit(wxACCEL_CTRL, 'Q', wxID_EXIT);
    SetAcceleratorTable(wxAcceleratorTable(1, &quit));
    sizer_ = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer_);
    Hide();  // the panel may log in before the window is first seen
    panel_ = new MainPanel(this, config);
    sizer_->Add(panel_, 1, wxEXPAND, 0);
    sizer_->Layout();
    Show();
}

void MainFrame::OnClose(wxCloseEvent& event) {
    // Unsaved rows in a section window may keep the program open, unless the
    // session is ending and cannot wait.
    if (event.CanVeto() && !SectionWindowsAgreeToEnd()) {
        event.Veto();
        return;
    }
    std::exit(0);
}

void MainFrame::OnQuit(wxCommandEvent&) {
    if (SectionWindowsAgreeToEnd()) std::exit(0);
}
