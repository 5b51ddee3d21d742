#include "ui/section/section_windows.h"

#include <algorithm>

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

bool SectionWindows::AgreeToEnd() {
    // Copied: a window may go while another one's question is up.
    const std::vector<wxWeakRef<SectionWindow>> open = windows_;
    for (SectionWindow* window : open)
        if (window && !window->IsBeingDeleted() && !window->AgreesToEnd()) return false;
    return true;
}
