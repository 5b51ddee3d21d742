#pragma once

#include <wx/frame.h>

class MainPanel;
struct Config;
struct UiContext;
class wxBoxSizer;

/// The main window: carries the selection pages; closing it ends the program.
class MainFrame : public wxFrame {
public:
    /// `config` is config.ini as read at start; the window and its pages share `context`.
    MainFrame(UiContext& context, const wxString& title, const wxPoint& position,
              const wxSize& size, const Config& config);

    MainPanel* Panel() const { return panel_; }

private:
    void OnClose(wxCloseEvent& event);
    /// Ctrl+Q: ends the program like the close box.
    void OnQuit(wxCommandEvent& event);

    UiContext& context_;
    wxBoxSizer* sizer_ = nullptr;
    MainPanel* panel_ = nullptr;
};
