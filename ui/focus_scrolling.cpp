#include "ui/focus_scrolling.h"

#include <wx/notebook.h>
#include <wx/scrolwin.h>

#include <algorithm>

namespace {
/// Pixels to scroll along one axis so that [start, start + length) lies in [0, room).
int PixelsToShow(int start, int length, int room) {
    length = std::min(length, room);
    if (start < 0) return start;
    if (start + length > room) return start + length - room;
    return 0;
}

/// Whole scroll units covering the pixels, rounded away from zero; scrolling
/// on stops before the control's start, at `start`, leaves the view.
int UnitsFor(int pixels, int unit, int start) {
    if (unit <= 0 || pixels == 0) return 0;
    if (pixels < 0) return -((-pixels + unit - 1) / unit);
    return std::min((pixels + unit - 1) / unit, start / unit);
}

bool IsInside(const wxWindow* window, const wxWindow* ancestor) {
    for (; window; window = window->GetParent())
        if (window == ancestor) return true;
    return false;
}
}  // namespace

void ScrollToFocus(wxScrolledWindow* window) {
    wxWindow* focus = wxWindow::FindFocus();
    if (!focus || focus == window || !IsInside(focus, window)) return;
    wxRect shown(window->ScreenToClient(focus->GetScreenPosition()), focus->GetSize());
    // A focused notebook shows its focus on the tab strip, above the current page;
    // the page's own position goes stale while the notebook scrolls.
    if (auto* notebook = dynamic_cast<wxNotebook*>(focus))
        if (wxWindow* page = notebook->GetCurrentPage())
            shown.height = page->GetScreenPosition().y - notebook->GetScreenPosition().y;
    const wxSize view = window->GetClientSize();
    int unitX = 0;
    int unitY = 0;
    window->GetScrollPixelsPerUnit(&unitX, &unitY);
    const int dx = UnitsFor(PixelsToShow(shown.x, shown.width, view.x), unitX, shown.x);
    const int dy = UnitsFor(PixelsToShow(shown.y, shown.height, view.y), unitY, shown.y);
    if (dx == 0 && dy == 0) return;
    int startX = 0;
    int startY = 0;
    window->GetViewStart(&startX, &startY);
    window->Scroll(startX + dx, startY + dy);
}
