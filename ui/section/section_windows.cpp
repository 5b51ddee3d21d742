/*
 * Keeps weak references to the section windows, so a destroyed window becomes an empty entry and
 * not a dangling pointer. Add clears out the empty entries and appends at the end, which keeps the
 * order of opening; the queries skip empty entries and windows already being deleted.
 */
#include "ui/section/section_windows.h"

#include <algorithm>

#include "ui/section/section_panel.h"
#include "ui/section/section_window.h"

SectionWindows::SectionWindows() = default;

SectionWindows::~SectionWindows() = default;

void SectionWindows::Add(SectionWindow* window) {
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(),
                                  [](const wxWeakRef<SectionWindow>& open) { return !open; }),
                   windows_.end());
    windows_.emplace_back(window);
}

std::vector<SectionWindow*> SectionWindows::Open() const {
    std::vector<SectionWindow*> open;
    for (SectionWindow* window : windows_)
        if (window && !window->IsBeingDeleted()) open.push_back(window);
    return open;
}

SectionWindow* SectionWindows::ResourcesWindowOf(size_t village) const {
    // Only the Resources section has a build queue.
    for (SectionWindow* window : Open())
        if (window->Panel()->VillageIndex() == village && window->Panel()->QueuePage())
            return window;
    return nullptr;
}

bool SectionWindows::AgreeToEnd() {
    // Copied: a window may go while another one's question is up.
    const std::vector<wxWeakRef<SectionWindow>> open = windows_;
    // The copy holds weak references too: a window destroyed during an earlier question reads as
    // null here. The first refusal ends the asking.
    for (SectionWindow* window : open)
        if (window && !window->IsBeingDeleted() && !window->AgreesToEnd()) return false;
    return true;
}
