#pragma once
// Finds what a player with large text or a small screen would see cut: controls
// whose text does not fit the room they were given, list columns narrower than
// their cells, and windows that reach past the screen.

#include <string>
#include <vector>

class wxWindow;

/// Every shown control below window (window included) whose text is cut, one
/// line each naming the control and its sizes. Texts that end in "..." or
/// carry their whole text as tool tip are cut by design and not reported.
std::vector<std::string> ClippedControls(wxWindow* window);

/// Every shown top-level window that reaches past its display's client area.
std::vector<std::string> WindowsOffScreen();
