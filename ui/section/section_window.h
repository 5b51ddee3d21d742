#pragma once

#include <wx/frame.h>

#include "game/section.h"

class SectionPanel;
class SessionModel;
struct UiContext;
class wxBoxSizer;

/// The section window: a top-level frame holding one SectionPanel. Closing it (close
/// box, Back or Escape) shows the main window again; Ctrl+Q quits like Exit;
/// Ctrl+PageUp and Ctrl+PageDown turn the pages from wherever the focus is.
/// While the build queue holds unsaved rows the title starts with "*" and
/// closing asks first. Nothing closes it but the player.
class SectionWindow : public wxFrame {
public:
    /// parent is the main window to show again on close; the frame itself has no parent.
    /// The window joins the context's open section windows, and shows the
    /// model's chosen village as the model tells it.
    SectionWindow(UiContext& context, wxWindow* parent, const wxString& title, Section section,
                  SessionModel& model, const wxPoint& position, const wxSize& size);

    SectionPanel* Panel() const { return panel_; }
    /// Asks about unsaved rows before the window goes; false when the user keeps it.
    bool AgreesToEnd();

private:
    void OnClose(wxCloseEvent& event);
    /// Marks the title while the build queue has unsaved rows.
    void OnQueueUnsavedChanged(wxCommandEvent& event);
    void OnCloseKey(wxCommandEvent& event);
    void OnQuitKey(wxCommandEvent& event);
    /// Ctrl+PageDown (forward) or Ctrl+PageUp: the next or previous page, focus on its tab.
    void OnPageKey(wxCommandEvent& event);
    /// Grows the window when its pages need more than the given size, no
    /// further than the screen holds.
    void FitContent();

    wxWindow* mainWindow_;
    wxString title_;  ///< the title without the unsaved mark
    wxBoxSizer* sizer_ = nullptr;
    SectionPanel* panel_ = nullptr;
};
