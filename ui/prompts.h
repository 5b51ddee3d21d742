#pragma once
// Every modal prompt of the program goes through here, so tests can answer
// them without a dialog ever opening.

#include <wx/string.h>

#include "ui/player_busy.h"

class wxWindow;

/// A question whose buttons name what they do. Cancel is always there, is the
/// default and is what Escape, the close box or anything else that ends the
/// box gives; only a click on one of the named buttons acts.
struct Question {
    wxString message;
    wxString caption;
    wxString affirmative;  ///< the button that does what was asked, e.g. "&Replace"
    wxString alternative;  ///< a second way on, e.g. "Close &without saving"; empty for none
    wxWindow* parent =
        nullptr;  ///< the window the box belongs to; none: the one the player is using
};

/// The button that ended a question.
enum class Answer { Cancel, Affirmative, Alternative };

class Prompts {
public:
    virtual ~Prompts() = default;
    /// A modal message box with an OK button, over parent when there is one;
    /// returns the button pressed. Questions go through Ask, which never reads
    /// Escape as a yes. Every caller goes through Prompts&, so the default holds.
    virtual int ShowMessage(const wxString& message, const wxString& caption, long style,
                            wxWindow* parent = nullptr) = 0;
    /// A modal question; Answer::Cancel unless a named button was clicked.
    virtual Answer Ask(const Question& question) = 0;
    /// A modal file selector over parent; empty when the user cancels.
    virtual wxString SelectFile(const wxString& message, const wxString& defaultDir,
                                const wxString& defaultFile, const wxString& extension,
                                const wxString& wildcard, int flags, wxWindow* parent) = 0;
};

/// The real dialogs.
class DialogPrompts : public Prompts {
public:
    int ShowMessage(const wxString& message, const wxString& caption, long style,
                    wxWindow* parent = nullptr) override;
    Answer Ask(const Question& question) override;
    wxString SelectFile(const wxString& message, const wxString& defaultDir,
                        const wxString& defaultFile, const wxString& extension,
                        const wxString& wildcard, int flags, wxWindow* parent) override;
};

/// Passes every prompt on and counts each as a moment the player is busy, so
/// that the account watch waits for the user.
class CountingPrompts : public Prompts {
public:
    CountingPrompts(Prompts& shown, PlayerBusy& busy) : shown_(shown), busy_(busy) {}

    int ShowMessage(const wxString& message, const wxString& caption, long style,
                    wxWindow* parent = nullptr) override;
    Answer Ask(const Question& question) override;
    wxString SelectFile(const wxString& message, const wxString& defaultDir,
                        const wxString& defaultFile, const wxString& extension,
                        const wxString& wildcard, int flags, wxWindow* parent) override;

private:
    Prompts& shown_;
    PlayerBusy& busy_;
};
