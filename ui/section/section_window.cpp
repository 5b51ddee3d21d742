#include "ui/section/section_window.h"

#include <wx/accel.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

#include "ui/main_icon.h"
#include "ui/section/build_queue_panel.h"
#include "ui/section/section_panel.h"
#include "ui/section/section_windows.h"
#include "ui/ui_context.h"
#include "ui/window_fit.h"
#include "ui/window_placement.h"

SectionWindow::SectionWindow(UiContext& context, wxWindow* parent, const wxString& title,
                             Section section, SessionModel& model, const wxPoint& position,
                             const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, title, position, size, wxDEFAULT_FRAME_STYLE, "frame"),
      mainWindow_(parent),
      title_(title) {
    Bind(wxEVT_CLOSE_WINDOW, &SectionWindow::OnClose, this);
    Bind(wxEVT_MENU, &SectionWindow::OnCloseKey, this, wxID_CLOSE);
    Bind(wxEVT_MENU, &SectionWindow::OnQuitKey, this, wxID_EXIT);
    Bind(wxEVT_MENU, &SectionWindow::OnPageKey, this, wxID_FORWARD);
    Bind(wxEVT_MENU, &SectionWindow::OnPageKey, this, wxID_BACKWARD);
    Bind(QUEUE_UNSAVED_CHANGED, &SectionWindow::OnQueueUnsavedChanged, this);
    SetIcons(MainIcons());
    sizer_ = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer_);
    Show(false);
    panel_ = new SectionPanel(this, model, section, context);
    sizer_->Add(panel_, 1, wxEXPAND, 0);
    FitContent();
    // The window's own keys come before any control's, so the page keys work
    // inside text boxes and lists too.
    wxAcceleratorEntry keys[] = {{wxACCEL_NORMAL, WXK_ESCAPE, wxID_CLOSE},
                                 {wxACCEL_CTRL, 'Q', wxID_EXIT},
                                 {wxACCEL_CTRL, WXK_PAGEUP, wxID_BACKWARD},
                                 {wxACCEL_CTRL, WXK_PAGEDOWN, wxID_FORWARD}};
    SetAcceleratorTable(wxAcceleratorTable(WXSIZEOF(keys), keys));
    Show(true);
    FitContent();  // the notebook's tabs have their real height once shown
    PlaceOver(this, mainWindow_);
    // The tab strip first: the pages are what the window is about, and the
    // overview's read-only text is no place to start typing.
    panel_->Notebook()->SetFocus();
    context.sectionWindows.Add(this);
}

void SectionWindow::FitContent() {
    // As large as the pages need, up to what the screen holds; where the
    // window is smaller, the page area alone scrolls.
    const wxSize room = LargestClientSize(this);
    wxSize least = panel_->LeastSize();
    least.DecTo(room);
    wxSize whole = panel_->WholeSize();
    whole.DecTo(room);
    GrowWindowTo(this, least, whole, sizer_);
}

void SectionWindow::OnCloseKey(wxCommandEvent&) { Close(false); }

void SectionWindow::OnQuitKey(wxCommandEvent& event) { panel_->OnExitButton(event); }

void SectionWindow::OnPageKey(wxCommandEvent& event) {
    wxNotebook* notebook = panel_->Notebook();
    if (notebook->GetPageCount() == 0) return;
    notebook->AdvanceSelection(event.GetId() == wxID_FORWARD);
    notebook->SetFocus();  // the focus may have been on the page now hidden
}

void SectionWindow::OnQueueUnsavedChanged(wxCommandEvent& event) {
    // The queue's file, once it has one, names the window, as an editor's document does.
    const wxString title = event.GetString().empty() ? title_ : event.GetString();
    SetTitle(event.GetInt() ? "*" + title : title);
}

bool SectionWindow::AgreesToEnd() {
    BuildQueuePanel* queue = panel_->QueuePage();
    return !queue || queue->AgreesToLetRowsGo(RowsLeaving::ByClosing);
}

void SectionWindow::OnClose(wxCloseEvent& event) {
    // When the program must end the close cannot wait for an answer.
    if (event.CanVeto() && !AgreesToEnd()) {
        event.Veto();
        return;
    }
    // Destruction waits for idle time; no tick may reach the panel before it.
    panel_->StopTicker();
    if (mainWindow_) mainWindow_->Show(true);
    Destroy();
}
