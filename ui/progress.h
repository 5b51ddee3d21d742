#pragma once
// Progress of the long operations, behind a seam so tests can record it.

#include <wx/string.h>

#include <functional>
#include <memory>

class wxWindow;

/// One open progress display; closing it is destroying it.
class Progress {
public:
    virtual ~Progress() = default;
    /// Moves the bar; an empty message keeps the current text.
    virtual void Update(int value, const wxString& message = wxEmptyString) = 0;
    /// True once the user has pressed Cancel (or closed the display).
    virtual bool WasCancelled() const { return false; }
    /// Runs `cancelled` on the GUI thread when the user presses Cancel or
    /// closes the display, so that nobody needs to ask WasCancelled in a loop.
    virtual void OnCancel(std::function<void()> cancelled) { (void)cancelled; }
};

class ProgressFactory {
public:
    virtual ~ProgressFactory() = default;
    /// Opens a display with maximum 100 and a Cancel button, focused and
    /// centred on the screen. Its bar is named `title` for screen readers.
    virtual std::unique_ptr<Progress> Open(const wxString& title, const wxString& message,
                                           wxWindow* parent) = 0;
};

/// Real progress dialogs.
class DialogProgressFactory : public ProgressFactory {
public:
    std::unique_ptr<Progress> Open(const wxString& title, const wxString& message,
                                   wxWindow* parent) override;
};
