#include "ui/window_fit.h"

#include <wx/sizer.h>
#include <wx/window.h>

bool GrowWindowTo(wxWindow* window, const wxSize& needed, wxSizer* sizer) {
    // The size the window has is the floor; where the theme needs more, the window takes it.
    window->SetMinClientSize(needed);
    wxSize client = window->GetClientSize();
    const bool grows = client.x < needed.x || client.y < needed.y;
    if (grows) {
        client.IncTo(needed);
        window->SetClientSize(client);
    }
    sizer->Layout();
    return grows;
}

bool FitWindowToSizer(wxWindow* window, wxSizer* sizer) {
    return GrowWindowTo(window, sizer->GetMinSize(), sizer);
}
