#include "ui/window_fit.h"

#include <wx/sizer.h>
#include <wx/window.h>

void FitWindowToSizer(wxWindow* window, wxSizer* sizer) {
    // The size the window has is the floor; where the theme needs more, the window takes it.
    const wxSize needed = sizer->GetMinSize();
    window->SetMinClientSize(needed);
    wxSize client = window->GetClientSize();
    if (client.x < needed.x || client.y < needed.y) {
        client.IncTo(needed);
        window->SetClientSize(client);
    }
    sizer->Layout();
}
