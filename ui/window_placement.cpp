/*
 * Window placement here ends in one clamp, which first cuts the size to the display's free area
 * and then limits the position, since the limits depend on the final size.
 */
#include "ui/window_placement.h"

#include <wx/display.h>
#include <wx/toplevel.h>

#include <algorithm>

wxRect ScreenRoomFor(const wxWindow* window) {
    const int index = window ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
    // A null window, or one that lies on no display, falls back to display 0.
    return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
}

wxSize LargestClientSize(const wxTopLevelWindow* window) {
    // The frame's border and title bar take their share of the screen too.
    const wxSize decorations = window->GetSize() - window->GetClientSize();
    return ScreenRoomFor(window).GetSize() - decorations;
}

void PlaceOver(wxTopLevelWindow* window, const wxWindow* over) {
    const wxRect target = over ? over->GetScreenRect() : ScreenRoomFor(window);
    const wxSize size = window->GetSize();
    window->Move(target.x + (target.width - size.x) / 2, target.y + (target.height - size.y) / 2);
    KeepOnScreen(window);
}

void KeepOnScreen(wxTopLevelWindow* window) {
    const wxRect room = ScreenRoomFor(window);
    wxRect rect = window->GetScreenRect();
    if (rect.width > room.width || rect.height > room.height) {
        wxSize client = window->GetClientSize();
        client.DecTo(LargestClientSize(window));
        window->SetClientSize(client);
        rect.SetSize(window->GetSize());
    }
    // GetRight() is the last pixel inside, hence the + 1: room 0 to 1919 and width 800 give at
    // most x = 1120. The outer max wins if the window is still too wide, keeping its left edge
    // visible.
    rect.x = std::max(room.x, std::min(rect.x, room.GetRight() + 1 - rect.width));
    rect.y = std::max(room.y, std::min(rect.y, room.GetBottom() + 1 - rect.height));
    window->Move(rect.GetPosition());
}
