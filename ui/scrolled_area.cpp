#include "ui/scrolled_area.h"

#include <wx/sizer.h>

#include "ui/focus_scrolling.h"

ScrolledArea::ScrolledArea(wxWindow* parent, const wxString& name)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxTAB_TRAVERSAL | wxNO_BORDER | wxHSCROLL | wxVSCROLL, name) {
    SetScrollRate(12, 12);
    // Runs after the scroll helper's own handler, which is told to leave it alone.
    Bind(wxEVT_CHILD_FOCUS, [this](wxChildFocusEvent& event) {
        event.Skip();
        ScrollToFocus(this);
    });
}

bool ScrolledArea::ShouldScrollToChildOnFocus(wxWindow*) {
    // The toolkit's way aligns the child that holds the focus, such as a whole
    // notebook, with the top of the view: a button further down stays out of it.
    return false;
}

bool ScrolledArea::Layout() {
    // Setting the room to scroll lays the area out again by itself.
    if (!fitting_) {
        fitting_ = true;
        FitInside();
        fitting_ = false;
    }
    return wxScrolledWindow::Layout();
}

wxSize ScrolledArea::WholeSize() const {
    return GetSizer() ? GetSizer()->GetMinSize() : GetBestSize();
}
