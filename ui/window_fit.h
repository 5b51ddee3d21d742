#pragma once

class wxSize;
class wxSizer;
class wxWindow;

/// Makes `needed` the window's smallest client size, growing the window only
/// where it is smaller, then lays the sizer out. True when the window grew.
bool GrowWindowTo(wxWindow* window, const wxSize& needed, wxSizer* sizer);
/// The same for the size the sizer itself needs.
bool FitWindowToSizer(wxWindow* window, wxSizer* sizer);
