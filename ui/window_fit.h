#pragma once

class wxSize;
class wxSizer;
class wxWindow;

/// Makes `least` the window's smallest client size and grows the window where
/// it is smaller than `wanted` (or `least`), then lays the sizer out. True when
/// the window grew.
bool GrowWindowTo(wxWindow* window, const wxSize& least, const wxSize& wanted, wxSizer* sizer);
/// The same with the size the sizer itself needs as both.
bool FitWindowToSizer(wxWindow* window, wxSizer* sizer);
/// After the control's size changed: grows its top-level window, no further
/// than the screen holds, where the content now needs more room than the
/// window has, and lays the windows from it down to the control out again.
void MakeRoomFor(wxWindow* control);
