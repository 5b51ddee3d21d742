#pragma once
// Where windows open: whole on the screen they are on, over the window they belong to.

#include <wx/gdicmn.h>

class wxTopLevelWindow;
class wxWindow;

/// The part of the window's display that windows may take (without panels and docks).
wxRect ScreenRoomFor(const wxWindow* window);
/// The largest client size the window can have and still lie whole on its screen.
wxSize LargestClientSize(const wxTopLevelWindow* window);
/// Centres the window over `over` (over the screen when null), then moves and
/// shrinks it as far as needed to lie whole on the screen.
void PlaceOver(wxTopLevelWindow* window, const wxWindow* over);
/// Moves and shrinks the window as far as needed to lie whole on its screen.
void KeepOnScreen(wxTopLevelWindow* window);
