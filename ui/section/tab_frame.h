#pragma once

#include <wx/frame.h>

#include <string>

#include "game/records.h"

class TabPanel;
class wxBoxSizer;

/// The section window: a top-level frame holding one TabPanel. Closing it (close
/// box, Back or Escape) shows the main window again; Ctrl+Q quits like Exit.
class TabFrame : public wxFrame {
public:
    /// parent is the main window to show again on close; the frame itself has no parent.
    TabFrame(wxWindow* parent, const wxString& title, int section, Account& account,
             std::string& sessionCookie, const wxPoint& position, const wxSize& size);

    TabPanel* Panel() const { return panel_; }

private:
    void OnClose(wxCloseEvent& event);
    void OnCloseKey(wxCommandEvent& event);
    void OnQuitKey(wxCommandEvent& event);
    /// Grows the window when its content needs more than the given size.
    void FitContent();

    wxWindow* mainWindow_;
    wxBoxSizer* sizer_ = nullptr;
    TabPanel* panel_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};
