#include "ui/window_fit.h"

#include <wx/sizer.h>
#include <wx/toplevel.h>

#include <vector>

#include "ui/window_placement.h"

bool GrowWindowTo(wxWindow* window, const wxSize& least, const wxSize& wanted, wxSizer* sizer) {
    // The size the window has is the floor; where the theme needs more, the window takes it.
    window->SetMinClientSize(least);
    wxSize client = window->GetClientSize();
    wxSize needed = wanted;
    needed.IncTo(least);
    const bool grows = client.x < needed.x || client.y < needed.y;
    if (grows) {
        client.IncTo(needed);
        window->SetClientSize(client);
    }
    sizer->Layout();
    return grows;
}

bool FitWindowToSizer(wxWindow* window, wxSizer* sizer) {
    const wxSize needed = sizer->GetMinSize();
    return GrowWindowTo(window, needed, needed, sizer);
}

void MakeRoomFor(wxWindow* control) {
    std::vector<wxWindow*> around;
    for (wxWindow* window = control->GetParent(); window; window = window->GetParent()) {
        around.push_back(window);
        if (window->IsTopLevel()) break;
    }
    auto* top = around.empty() ? nullptr : wxDynamicCast(around.back(), wxTopLevelWindow);
    if (top && top->GetSizer()) {
        wxSize needed = top->GetSizer()->GetMinSize();
        needed.DecTo(LargestClientSize(top));
        wxSize client = top->GetClientSize();
        if (client.x < needed.x || client.y < needed.y) {
            client.IncTo(needed);
            top->SetClientSize(client);
            KeepOnScreen(top);
        }
    }
    // From the outside in: each window lays out what its parent just gave it.
    for (auto window = around.rbegin(); window != around.rend(); ++window) (*window)->Layout();
}
