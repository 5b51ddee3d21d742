#pragma once
// Read-only text boxes that show their whole text, growing with it.

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxTextCtrl;

/// Shows the text and lets the box grow (never below `designed`) so that all of
/// it shows without scrolling; the windows around it are laid out again.
void ShowWholeText(wxTextCtrl* box, const wxString& text, const wxSize& designed);
