#pragma once
// The section windows open now: the program asks them before it ends.

#include <wx/object.h>  // before weakref.h, which needs what it brings
#include <wx/weakref.h>

#include <cstddef>
#include <vector>

class SectionWindow;

class SectionWindows {
public:
    SectionWindows();
    ~SectionWindows();
    SectionWindows(const SectionWindows&) = delete;
    SectionWindows& operator=(const SectionWindows&) = delete;

    /// Keeps the window in the list until it is gone.
    void Add(SectionWindow* window);
    /// The windows open now, not those on their way out, oldest first.
    std::vector<SectionWindow*> Open() const;
    /// The open Resources window of the village at `village` in the account; nullptr for none.
    SectionWindow* ResourcesWindowOf(size_t village) const;
    /// Asks each open window with unsaved rows whether to save them; false
    /// when the user keeps one open (nothing was closed then).
    bool AgreeToEnd();

private:
    std::vector<wxWeakRef<SectionWindow>> windows_;
};
