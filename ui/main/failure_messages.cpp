/*
 * Turns a failed flow into one message box: the failure's kind picks the text and caption, and the
 * box is shown through Prompts. The meaning of detail changes with the kind: a reason, a whole
 * message, a village's name, or nothing that is shown. Three of the texts exist in two forms, and
 * configNamesServer picks the one that also sends the player to the Server: entry of config.ini.
 */
#include "ui/main/failure_messages.h"

#include <wx/defs.h>
#include <wx/toplevel.h>

#include "session/config_reader.h"
#include "ui/display_text.h"
#include "ui/gettext.h"
#include "ui/prompts.h"
#include "ui/unexpected_error.h"

void ShowErrorBox(Prompts& prompts, const wxString& message, const wxString& caption) {
    prompts.ShowMessage(message, caption, wxOK | wxICON_ERROR | wxSTAY_ON_TOP);
}

namespace {
/// The box after a connection failure; the file only when it names the
/// server, so that no box names a missing file.
wxString ConnectionText(const wxString& detail, bool configNamesServer) {
    // Each form is a complete text with its own catalog entry, not a sentence put together from
    // pieces. The number and order of the %s must match the arguments: the detail alone here, the
    // detail and then the path below.
    if (!configNamesServer)
        return wxString::Format(_("The game server could not be reached.\n\n%s\n\nCheck your "
                                  "connection and the game server address (the Game server field "
                                  "of the login page), then try again."),
                                detail);
    // TRANSLATORS: the first %s is why the connection failed, the second the config.ini path.
    return wxString::Format(_("The game server could not be reached.\n\n%s\n\nCheck your "
                              "connection and the game server address (the Game server field of "
                              "the login page and the Server: entry of %s), then try again."),
                            detail, ToDisplay(ConfigFilePath()));
}

// Here detail opens the box as a paragraph of its own, so it has to read as a full sentence.
wxString TooLargeText(const wxString& detail, bool configNamesServer) {
    if (!configNamesServer)
        return wxString::Format(_("%s\n\nNothing was changed. Check the Game server field of "
                                  "the login page; it may name a server that is not the game."),
                                detail);
    // TRANSLATORS: the first %s says which answer was too large, the second is the config.ini path.
    return wxString::Format(_("%s\n\nNothing was changed. Check the Game server field of the "
                              "login page and the Server: entry of %s; it may name a server "
                              "that is not the game."),
                            detail, ToDisplay(ConfigFilePath()));
}

// Takes no detail: whatever the failure carries for this kind is not shown.
wxString LoginFormText(bool configNamesServer) {
    if (!configNamesServer)
        return _(
            "The login page could not be read: the game server did not offer the login "
            "form.\n\nTry again in a moment; if it keeps happening, check the Game "
            "server field of the login page.");
    // TRANSLATORS: %s is the path of config.ini.
    return wxString::Format(_("The login page could not be read: the game server did not offer "
                              "the login form.\n\nTry again in a moment; if it keeps happening, "
                              "check the Game server field of the login page and the Server: "
                              "entry of %s."),
                            ToDisplay(ConfigFilePath()));
}
}  // namespace

void ShowFlowFailure(Prompts& prompts, const FlowFailure& failure, bool configNamesServer) {
    // Detail can hold text from the game, such as a village's name; ToDisplay falls back to
    // Latin-1, so bytes that are not UTF-8 still show instead of leaving a gap in the message.
    const wxString detail = ToDisplay(failure.detail);
    switch (failure.kind) {
        case FailureKind::Connection:
            ShowErrorBox(prompts, ConnectionText(detail, configNamesServer),
                         _("Quorvel Bot - Connection Error"));
            break;
        // This text names config.ini whatever configNamesServer says, because that flag concerns
        // the Server: entry and not the Proxy: one.
        case FailureKind::Proxy:
            ShowErrorBox(prompts,
                         // TRANSLATORS: %s says why the proxy could not be used.
                         wxString::Format(_("%s\n\nCheck the Proxy: entry of config.ini (write "
                                            "Proxy:none; to connect directly) or the proxy "
                                            "settings of your system, then try again."),
                                          detail),
                         _("Quorvel Bot - Proxy Error"));
            break;
        case FailureKind::AnswerTooLarge:
            ShowErrorBox(prompts, TooLargeText(detail, configNamesServer),
                         _("Quorvel Bot - Connection Error"));
            break;
        case FailureKind::LoginPageUnreadable:
            ShowErrorBox(prompts, LoginFormText(configNamesServer), _("Quorvel Bot - Login Error"));
            break;
        // Detail is the entire message. It does not pass through Format, so a percent sign in a
        // link is shown as it stands.
        case FailureKind::UnusableLink:
            ShowErrorBox(prompts, detail, _("Quorvel Bot - Error"));
            break;
        // Detail is a bare village name set into the sentence: "Oakham" gives "The resources of
        // Oakham could not be read". A reason passed here instead would garble the text.
        case FailureKind::ResourcesUnreadable:
            ShowErrorBox(prompts,
                         // TRANSLATORS: %s is the village's name.
                         wxString::Format(_("The resources of %s could not be read: the game "
                                            "server's page did not show them.\n\nTry again in a "
                                            "moment; if it keeps happening, log in again."),
                                          detail),
                         _("Quorvel Bot - Error"));
            break;
        // The text is fixed and detail is left out.
        case FailureKind::OutOfMemory:
            ShowErrorBox(prompts,
                         _("The computer ran out of memory while reading the game server's "
                           "pages. Nothing was changed.\n\nClose other programs, then try "
                           "again."),
                         _("Quorvel Bot - Error"));
            break;
        // A kind without a case of its own ends up here, so a new FailureKind is reported as an
        // unexpected error until it gets a case above.
        default:
            ShowUnexpectedError(prompts, detail);
            break;
    }
}
