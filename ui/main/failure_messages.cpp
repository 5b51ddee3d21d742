#include "ui/main/failure_messages.h"

#include <wx/defs.h>
#include <wx/toplevel.h>

#include "session/config_reader.h"
#include "ui/display_text.h"
#include "ui/prompts.h"
#include "ui/unexpected_error.h"

void ShowErrorBox(Prompts& prompts, const wxString& message, const wxString& caption) {
    prompts.ShowMessage(message, caption, wxOK | wxICON_ERROR | wxSTAY_ON_TOP);
}

namespace {
/// Where a box sends the player to check the game server's address: the
/// file only when it names the server, so that no box names a missing file.
wxString ServerToCheck(bool configNamesServer) {
    wxString where = "the Game server field of the login page";
    if (configNamesServer) where += " and the Server: entry of " + ToDisplay(ConfigFilePath());
    return where;
}
}  // namespace

void ShowFlowFailure(Prompts& prompts, const FlowFailure& failure, bool configNamesServer) {
    switch (failure.kind) {
        case FailureKind::Connection:
            ShowErrorBox(prompts,
                         "The game server could not be reached.\n\n" + ToDisplay(failure.detail) +
                             "\n\nCheck your connection and the game server address (" +
                             ServerToCheck(configNamesServer) + "), then try again.",
                         "Quorvel Bot - Connection Error");
            break;
        case FailureKind::Proxy:
            ShowErrorBox(prompts,
                         ToDisplay(failure.detail) +
                             "\n\nCheck the Proxy: entry of config.ini (write Proxy:none; "
                             "to connect directly) or the proxy settings of your system, "
                             "then try again.",
                         "Quorvel Bot - Proxy Error");
            break;
        case FailureKind::AnswerTooLarge:
            ShowErrorBox(prompts,
                         ToDisplay(failure.detail) + "\n\nNothing was changed. Check " +
                             ServerToCheck(configNamesServer) +
                             "; it may name a server that is not the game.",
                         "Quorvel Bot - Connection Error");
            break;
        case FailureKind::LoginPageUnreadable:
            ShowErrorBox(
                prompts,
                "The login page could not be read: the game server did not offer the login "
                "form.\n\nTry again in a moment; if it keeps happening, check " +
                    ServerToCheck(configNamesServer) + ".",
                "Quorvel Bot - Login Error");
            break;
        case FailureKind::UnusableLink:
            ShowErrorBox(prompts, ToDisplay(failure.detail), "Quorvel Bot - Error");
            break;
        case FailureKind::ResourcesUnreadable:
            ShowErrorBox(prompts,
                         "The resources of " + ToDisplay(failure.detail) +
                             " could not be read: the game server's page did not show "
                             "them.\n\nTry again in a moment; if it keeps happening, log "
                             "in again.",
                         "Quorvel Bot - Error");
            break;
        case FailureKind::OutOfMemory:
            ShowErrorBox(prompts,
                         "The computer ran out of memory while reading the game server's "
                         "pages. Nothing was changed.\n\nClose other programs, then try "
                         "again.",
                         "Quorvel Bot - Error");
            break;
        default:
            ShowUnexpectedError(prompts, ToDisplay(failure.detail));
            break;
    }
}
