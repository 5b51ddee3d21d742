#include "ui/section/tab_frame.h"

#include <wx/accel.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

#include <algorithm>
#include <vector>

#include "ui/main_icon.h"
#include "ui/section/build_queue_panel.h"
#include "ui/section/tab_panel.h"

// clang-format off
wxBEGIN_EVENT_TABLE(TabFrame, wxFrame)
    EVT_CLOSE(TabFrame::OnClose)
    EVT_MENU(wxID_CLOSE, TabFrame::OnCloseKey)
    EVT_MENU(wxID_EXIT, TabFrame::OnQuitKey)
    EVT_COMMAND(wxID_ANY, QUEUE_UNSAVED_CHANGED, TabFrame::OnQueueUnsavedChanged)
wxEND_EVENT_TABLE()
// clang-format on

TabFrame::TabFrame(wxWindow* parent, const wxString& title, Section section, const Account& account,
                   const wxPoint& position, const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, title, position, size, wxDEFAULT_FRAME_STYLE, "frame"),
      mainWindow_(parent),
      title_(title) {
    SetIcons(MainIcons());
    sizer_ = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer_);
    Show(false);
    panel_ = new TabPanel(this, account, section);
    sizer_->Add(panel_, 1, wxEXPAND, 0);
    FitContent();
    wxAcceleratorEntry keys[] = {{wxACCEL_NORMAL, WXK_ESCAPE, wxID_CLOSE},
                                 {wxACCEL_CTRL, 'Q', wxID_EXIT}};
    SetAcceleratorTable(wxAcceleratorTable(2, keys));
    Show(true);
    FitContent();  // the notebook's tabs have their real height once shown
}

void TabFrame::FitContent() {
    // The given size is the floor; where the theme needs more, the window takes it.
    const wxSize needed = sizer_->GetMinSize();
    SetMinClientSize(needed);
    const wxSize client = GetClientSize();
    SetClientSize(std::max(client.x, needed.x), std::max(client.y, needed.y));
    sizer_->Layout();
}

void TabFrame::OnCloseKey(wxCommandEvent&) { Close(false); }

void TabFrame::OnQuitKey(wxCommandEvent& event) { panel_->OnExitButton(event); }

void TabFrame::OnQueueUnsavedChanged(wxCommandEvent& event) {
    SetTitle(event.GetInt() ? "*" + title_ : title_);
}

void TabFrame::OnClose(wxCloseEvent& event) {
    // When the session ends the close cannot wait for an answer.
    if (event.CanVeto() && !panel_->QueuePage()->AgreesToLetRowsGo(RowsLeaving::ByClosing)) {
        event.Veto();
        return;
    }
    // Destruction waits for idle time; no tick may reach the panel before it.
    panel_->StopTicker();
    if (mainWindow_) mainWindow_->Show(true);
    Destroy();
}

bool SectionWindowsAgreeToEnd() {
    // Collected first: the questions' boxes come and go in the same window list.
    std::vector<wxWeakRef<TabFrame>> sections;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* section = dynamic_cast<TabFrame*>(window))
            if (!section->IsBeingDeleted()) sections.emplace_back(section);
    for (TabFrame* section : sections)
        if (section && !section->Panel()->QueuePage()->AgreesToLetRowsGo(RowsLeaving::ByClosing))
            return false;
    return true;
}
