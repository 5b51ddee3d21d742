#pragma once

class wxSizer;
class wxWindow;

/// Makes the window's client area at least as large as the sizer needs (its
/// minimum follows the sizer), growing it only where it is too small, then
/// lays the sizer out.
void FitWindowToSizer(wxWindow* window, wxSizer* sizer);
