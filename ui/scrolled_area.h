#pragma once

#include <wx/scrolwin.h>

/// The part of a window that scrolls while the rest stays in place: it asks
/// for little room of its own, and keeps the control with the keyboard focus
/// in view.
class ScrolledArea : public wxScrolledWindow {
public:
    ScrolledArea(wxWindow* parent, const wxString& name);

    /// The focused control itself is scrolled into view instead (ScrollToFocus).
    bool ShouldScrollToChildOnFocus(wxWindow* child) override;
    /// Takes the content's present size as the room to scroll, then lays it out.
    bool Layout() override;
    /// The size that shows the whole content without scrolling.
    wxSize WholeSize() const;

private:
    bool fitting_ = false;
};
