#pragma once
// A line of text on a page about the desktop keyring, with one button: what
// the keyring said (and what to do next), or, while a keyring call waits, that
// it waits and a Cancel button. Never a dialog, so a keyring prompt that waits
// keeps no window open.

#include <wx/string.h>

#include <functional>

class wxButton;
class wxSizer;
class wxStaticText;
class wxWindow;

class KeyringNote {
public:
    /// `relayout` lays the page out again when the note appears, changes or goes.
    explicit KeyringNote(std::function<void()> relayout);

    /// Creates the text and the button, hidden, and returns their sizer. The
    /// note shows only while `onPage`, a control of its page, is shown.
    wxSizer* Build(wxWindow* panel, wxWindow* onPage);
    /// What the note says while nothing waits; "" hides it. The button shows
    /// with a label and runs `action` when pressed.
    void SetMessage(const wxString& text, const wxString& button = wxString(),
                    std::function<void()> action = {});
    /// A keyring call waits: the note says so over the message, with Cancel.
    void SetWaiting(const wxString& text, std::function<void()> cancel);
    /// Nothing waits any more: the message is back.
    void EndWaiting();
    /// Shows what the note's state asks for, after the page showed all its controls.
    void Restore();

    /// The text shown now, "" when the note is hidden.
    wxString Shown() const;
    wxStaticText* Text() const { return text_; }
    wxButton* Button() const { return button_; }

private:
    struct Content {
        wxString text;
        wxString button;
        std::function<void()> action;
    };
    /// The content the note shows now.
    const Content& Current() const { return waiting_ ? wait_ : message_; }
    void Present();

    std::function<void()> relayout_;
    wxSizer* sizer_ = nullptr;
    wxWindow* onPage_ = nullptr;
    wxStaticText* text_ = nullptr;
    wxButton* button_ = nullptr;
    Content message_;
    Content wait_;
    bool waiting_ = false;
};
