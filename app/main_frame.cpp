#include "app/main_frame.h"

#include <wx/accel.h>
#include <wx/sizer.h>

#include "ui/main/main_panel.h"
#include "ui/main_icon.h"
#include "ui/program_exit.h"
#include "ui/ui_context.h"

MainFrame::MainFrame(UiContext& context, const wxString& title, const wxPoint& position,
                     const wxSize& size, const Config& config)
    : context_(context) {
    Create(nullptr, wxID_ANY, title, position, size, wxDEFAULT_FRAME_STYLE, "frame");
    Bind(wxEVT_CLOSE_WINDOW, &MainFrame::OnClose, this);
    Bind(wxEVT_MENU, &MainFrame::OnQuit, this, wxID_EXIT);
    SetIcons(MainIcons());
    wxAcceleratorEntry quit(wxACCEL_CTRL, 'Q', wxID_EXIT);
    SetAcceleratorTable(wxAcceleratorTable(1, &quit));
    sizer_ = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer_);
    Hide();  // the panel may log in before the window is first seen
    panel_ = new MainPanel(this, config, context_);
    sizer_->Add(panel_, 1, wxEXPAND, 0);
    sizer_->Layout();
    Show();
}

void MainFrame::OnClose(wxCloseEvent& event) {
    // Unsaved rows in a section window may keep the program open, unless the
    // session is ending and cannot wait. The window itself goes with the others
    // once the program's end has run.
    if (!context_.exit.Quit(event.CanVeto())) event.Veto();
}

void MainFrame::OnQuit(wxCommandEvent&) { context_.exit.Quit(true); }
