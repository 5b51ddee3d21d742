/*
 * Searches a tree of wx windows for text the screen does not show whole and returns one report
 * line per finding; it asserts nothing itself, so an empty vector means nothing was found.
 * ClippedControls hands one vector down through Walk, which goes depth first and lets each check
 * append to it. WindowsOffScreen works apart from that and compares top-level windows with their
 * displays. Both read sizes as they are at the call, so the windows must be shown and laid out
 * first.
 */
#include "gui/clipping_check.h"

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dataview.h>
#include <wx/display.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/toplevel.h>

namespace {

/// "Remove (wxButton)", for the report.
std::string Describe(wxWindow* control) {
    const wxString label = control->GetLabel();
    wxString text = control->GetName() + " (" + control->GetClassInfo()->GetClassName() + ")";
    // A label that is empty or equals the name is left out, so the name does not appear twice.
    if (!label.empty() && label != control->GetName()) text += " \"" + label + "\"";
    return text.utf8_string();
}

std::string Sizes(const wxSize& needed, const wxSize& shown) {
    return wxString::Format(": needs %dx%d, has %dx%d", needed.x, needed.y, shown.x, shown.y)
        .utf8_string();
}

/// Whether the whole text stays reachable although the control may cut it.
bool CutsByDesign(wxWindow* control) {
    // HasFlag is true as soon as one of the three bits is set.
    if (wxDynamicCast(control, wxStaticText) &&
        control->HasFlag(wxST_ELLIPSIZE_START | wxST_ELLIPSIZE_MIDDLE | wxST_ELLIPSIZE_END))
        return true;
    const wxString text = wxDynamicCast(control, wxTextCtrl)
                              ? static_cast<wxTextCtrl*>(control)->GetValue()
                              : control->GetLabel();
    // Without the test for empty text, a control with neither text nor tool tip would compare
    // equal and pass as cut by design.
    return !text.empty() && control->GetToolTipText() == text;
}

/// Controls that show one text and ask for the room it needs.
bool ShowsItsText(wxWindow* control) {
    return wxDynamicCast(control, wxStaticText) || wxDynamicCast(control, wxButton) ||
           wxDynamicCast(control, wxCheckBox) || wxDynamicCast(control, wxChoice) ||
           wxDynamicCast(control, wxRadioButton) || wxDynamicCast(control, wxToggleButton);
}

/// A multi-line box that has to scroll to show all of its text.
bool TextScrolls(wxTextCtrl* box) {
    GtkWidget* widget = static_cast<GtkWidget*>(box->GetHandle());
    if (!GTK_IS_SCROLLED_WINDOW(widget)) return false;
    GtkScrolledWindow* scrolled = GTK_SCROLLED_WINDOW(widget);
    // Either direction counts. The half unit absorbs fractions: an extent of 200.3 in a page of
    // 200 passes, 201 does not.
    for (GtkAdjustment* adjustment : {gtk_scrolled_window_get_vadjustment(scrolled),
                                      gtk_scrolled_window_get_hadjustment(scrolled)})
        if (gtk_adjustment_get_upper(adjustment) - gtk_adjustment_get_lower(adjustment) >
            gtk_adjustment_get_page_size(adjustment) + 0.5)
            return true;
    return false;
}

void CheckText(wxTextCtrl* box, std::vector<std::string>& clipped) {
    // Scrolling alone decides here, so a multi-line box is reported even when it is editable or
    // has its text as tool tip.
    if (box->IsMultiLine()) {
        if (TextScrolls(box)) clipped.push_back(Describe(box) + ": its text needs scrolling");
        return;
    }
    if (CutsByDesign(box) || box->IsEditable()) return;
    // What the program writes into a read-only box has to show whole.
    const int needed = box->GetTextExtent(box->GetValue()).x;
    // Only the width is judged. The needed height is passed as 0, so a line may read "needs 180x0,
    // has 150x24".
    if (needed > box->GetClientSize().x)
        clipped.push_back(Describe(box) + Sizes({needed, 0}, box->GetClientSize()));
}

void CheckColumns(wxDataViewListCtrl* list, std::vector<std::string>& clipped) {
    for (unsigned c = 0; c < list->GetColumnCount(); ++c) {
        wxDataViewColumn* column = list->GetColumn(c);
        const std::string name =
            Describe(list) + " column \"" + column->GetTitle().utf8_string() + "\"";
        if (column->GetRenderer()->GetEllipsizeMode() == wxELLIPSIZE_NONE)
            clipped.push_back(name + ": cuts its cells without \"...\"");
        // Starts from the heading and grows over the rows: heading 40, cells 55 and 90, column
        // width 80 gives "needs 90x0, has 80x0".
        int widest = list->GetTextExtent(column->GetTitle()).x;
        for (int row = 0; row < list->GetItemCount(); ++row)
            widest = std::max(widest, list->GetTextExtent(list->GetTextValue(row, c)).x);
        if (column->GetWidth() < widest)
            clipped.push_back(name + Sizes({widest, 0}, {column->GetWidth(), 0}));
    }
}

/// A child placed past its parent's client area is cut by it, unless the parent scrolls.
void CheckPlace(wxWindow* child, std::vector<std::string>& clipped) {
    wxWindow* parent = child->GetParent();
    if (!parent || child->IsTopLevel() || wxDynamicCast(parent, wxNotebook) ||
        dynamic_cast<wxScrollHelperBase*>(parent))
        return;
    // A child's position counts from the parent's client origin, so the room starts at 0,0. In a
    // parent 300 wide, a child at x 250 that is 60 wide ends at 310 and is reported.
    const wxRect room(parent->GetClientSize());
    if (!room.Contains(child->GetRect()))
        clipped.push_back(Describe(child) + " lies past the edge of " + Describe(parent));
}

void Walk(wxWindow* window, std::vector<std::string>& clipped) {
    // Ends the whole branch. Notebook pages that are not selected are skipped too, so a caller has
    // to select each page and ask again.
    if (!window->IsShownOnScreen()) return;
    CheckPlace(window, clipped);
    if (ShowsItsText(window) && !CutsByDesign(window)) {
        const wxSize needed = window->GetBestSize();
        const wxSize shown = window->GetSize();
        if (needed.x > shown.x || needed.y > shown.y)
            clipped.push_back(Describe(window) + Sizes(needed, shown));
    }
    if (auto* box = wxDynamicCast(window, wxTextCtrl)) CheckText(box, clipped);
    if (auto* list = wxDynamicCast(window, wxDataViewListCtrl)) CheckColumns(list, clipped);
    // A dialog or frame owned by this window needs a ClippedControls call of its own.
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel()) Walk(child, clipped);
}

}  // namespace

std::vector<std::string> ClippedControls(wxWindow* window) {
    std::vector<std::string> clipped;
    Walk(window, clipped);
    return clipped;
}

std::vector<std::string> WindowsOffScreen() {
    std::vector<std::string> off;
    for (wxWindow* window : wxTopLevelWindows) {
        if (!window->IsShown()) continue;
        // wxDisplay needs a valid number, so a window on no display is measured against the first
        // one, which cannot contain it, and gets reported.
        const int index = wxDisplay::GetFromWindow(window);
        const wxRect screen =
            wxDisplay(index == wxNOT_FOUND ? 0u : unsigned(index)).GetClientArea();
        const wxRect rect = window->GetScreenRect();
        if (!screen.Contains(rect))
            off.push_back(wxString::Format("%s \"%s\" at %d,%d %dx%d, screen %dx%d",
                                           window->GetClassInfo()->GetClassName(),
                                           static_cast<wxTopLevelWindow*>(window)->GetTitle(),
                                           rect.x, rect.y, rect.width, rect.height, screen.width,
                                           screen.height)
                              .utf8_string());
    }
    return off;
}
