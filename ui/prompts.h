#pragma once
// Every modal prompt of the program goes through here, so tests can answer
// them without a dialog ever opening.

#include <wx/string.h>

class Prompts {
public:
    virtual ~Prompts() = default;
    /// A modal message box; returns the button pressed (wxOK, wxYES, ...).
    virtual int ShowMessage(const wxString& message, const wxString& caption, long style) = 0;
    /// A modal file selector; empty when the user cancels.
    virtual wxString SelectFile(const wxString& message, const wxString& defaultDir,
                                const wxString& defaultFile, const wxString& extension,
                                const wxString& wildcard, int flags) = 0;
};

/// The prompts in use: the real dialogs unless a test installed its own.
Prompts& GetPrompts();
/// Installs prompts (not owned); nullptr restores the real dialogs.
void SetPrompts(Prompts* prompts);
/// True while a prompt is open (a box or a file selector waits for the user).
bool PromptsOpen();
