/*
 * Puts up the message boxes of the selection flow through the shared prompts object. The two
 * general helpers pass on their caller's text and caption and add the OK button, the icon and the
 * stay-on-top style. The boxes with fixed wording go through the error helper, so a change to its
 * style reaches them too.
 */
#include "ui/main/selection_messages.h"

#include <wx/defs.h>
#include <wx/toplevel.h>

#include "ui/display_text.h"
#include "ui/prompts.h"

void ShowSelectionError(const wxString& message, const wxString& caption) {
    GetPrompts().ShowMessage(message, caption, wxOK | wxICON_ERROR | wxSTAY_ON_TOP);
}

void ShowSelectionInformation(const wxString& message, const wxString& caption) {
    GetPrompts().ShowMessage(message, caption, wxOK | wxICON_INFORMATION | wxSTAY_ON_TOP);
}

void ShowServerUnreachable(const std::exception& error) {
    ShowSelectionError("The game server could not be reached.\n\n" + ToDisplay(error.what()) +
                           "\n\nCheck your connection and the Server: entry of config.ini, "
                           "then try again.",
                       "Quorvel Bot - Connection Error");
}

void ShowLoginPageUnreadable() {
    ShowSelectionError(
        "The login page could not be read: the game server did not offer the login form.\n\n"
        "Try again in a moment; if it keeps happening, check the Server: entry of config.ini.",
        "RIDICULOUS");
}
