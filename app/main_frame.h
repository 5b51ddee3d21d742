#pragma once

#include <wx/frame.h>

class MainPanel;
struct Config;
class wxBoxSizer;

/// The main window: carries the selection pages and ends the program when closed.
class MainFrame : public wxFrame {
public:
    /// `config` is config.ini as read at start.
    MainFrame(const wxString& title, const wxPoint& position, const wxSize& size,
              const Config& config);

    MainPanel* Panel() const { return panel_; }

private:
    void OnClose(wxCloseEvent& event);
    /// Ctrl+Q: ends the program like the close box.
    void OnQuit(wxCommandEvent& event);

    wxBoxSizer* sizer_ = nullptr;
    MainPanel* panel_ = nullptr;
};
