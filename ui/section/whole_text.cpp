#include "ui/section/whole_text.h"

#include <wx/textctrl.h>

#include <algorithm>

namespace {
/// The size the box needs to show the text without scrolling, and at least its
/// designed size; a tab counts as the eight spaces it reaches at a line's start.
wxSize SizeForText(wxTextCtrl* box, const wxString& text, const wxSize& designed) {
    int width = 0;
    int height = 0;
    for (wxString line : wxSplit(text, '\n', '\0')) {
        line.Replace("\t", "        ");
        const wxSize extent = box->GetTextExtent(line.empty() ? wxString("Xy") : line);
        width = std::max(width, extent.x);
        height += extent.y;
    }
    // The frame and the text view's own margins around the text.
    const wxSize margins(24, 16);
    return wxSize(std::max(designed.x, width + margins.x),
                  std::max(designed.y, height + margins.y));
}
}  // namespace

void ShowWholeText(wxTextCtrl* box, const wxString& text, const wxSize& designed) {
    if (box->GetValue() != text) box->ChangeValue(text);
    const wxSize needed = SizeForText(box, text, designed);
    if (box->GetMinSize() == needed) return;
    box->SetMinSize(needed);
    box->InvalidateBestSize();  // the notebook and the window measure their pages again
    for (wxWindow* window = box->GetParent(); window && !window->IsTopLevel();
         window = window->GetParent())
        window->Layout();
}
