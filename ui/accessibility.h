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
/// Keeps a text that only informs from naming a control: the toolkit makes a
/// text the label of the control made right after it, again at every change
/// of the text, so call it after each one.
void LabelNoControl(wxWindow* text);
