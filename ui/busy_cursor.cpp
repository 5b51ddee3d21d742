/*
 * Pairs one wxBeginBusyCursor with one wxEndBusyCursor, since the toolkit counts nested calls.
 */
#include "ui/busy_cursor.h"

#include <wx/utils.h>

BusyCursor::BusyCursor() { wxBeginBusyCursor(wxHOURGLASS_CURSOR); }

BusyCursor::~BusyCursor() { End(); }

void BusyCursor::End() {
    if (!active_) return;
    active_ = false;
    wxEndBusyCursor();
}
