#pragma once
// What a screen reader hears about a control.

#include <wx/string.h>

class wxWindow;

/// Gives a control without a visible label the name a screen reader reads out.
void SetAccessibleName(wxWindow* control, const wxString& name);
/// The name a screen reader reads out for the control.
wxString AccessibleName(wxWindow* control);
/// Tells screen readers that the label names the control; the toolkit's own
/// guess (the text made just before) reaches only the frame of a list.
void RelateLabel(wxWindow* label, wxWindow* control);
/// Tells screen readers that the text names no control, undoing the toolkit's
/// guess that it names the control made after it. The toolkit guesses again at
/// every change of a label's text, so call it after each one.
void UnrelateLabel(wxWindow* label);
