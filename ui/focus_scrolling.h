#pragma once
// Keeping the control with the keyboard focus in view inside a scrolled window.

class wxScrolledWindow;

/// Scrolls the window as little as needed to show the control that has the
/// focus: of a notebook its tab strip, of a control taller than the view its
/// top. Nothing moves when it is in view already or lies outside the window.
void ScrollToFocus(wxScrolledWindow* window);
