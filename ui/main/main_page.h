#pragma once
// One page of the main window. MainPanel keeps the pages of the list in
// main_pages.h, builds each the first time it is shown and shows one at a time.

#include <wx/string.h>

class wxBoxSizer;
class wxWindow;

class MainPage {
public:
    virtual ~MainPage() = default;
    /// The main window's title while the page shows.
    virtual wxString Title() const = 0;
    /// Creates the controls on the panel and returns the page's sizer; called once.
    virtual wxBoxSizer* Build(wxWindow* panel) = 0;
    /// The page is shown, its controls built: it brings them up to the model
    /// before the window is laid out around them.
    virtual void Shown() {}
    /// Puts the focus where the user goes next on the page.
    virtual void Focus() = 0;
};
