#include "ui/main/server_offer.h"

#include <wx/window.h>

#include "net/server_address.h"
#include "session/config_reader.h"
#include "session/config_server_entry.h"
#include "session/program_settings.h"
#include "session/session_model.h"
#include "ui/display_text.h"
#include "ui/gettext.h"
#include "ui/main/failure_messages.h"
#include "ui/main/page_host.h"
#include "ui/prompts.h"
#include "ui/ui_context.h"

namespace {
/// Set once the player was asked whether to remember a typed game server.
const char* const kServerOfferShownFlag = "server-offer-shown";

bool SameAddress(const ServerAddress& a, const ServerAddress& b) {
    return a.host == b.host && a.port == b.port && a.tls == b.tls;
}
}  // namespace

void OfferToRememberServer(PageHost& host) {
    SessionModel& model = host.Model();
    const ServerAddress& typed = model.Server().address;
    if (SameAddress(typed, DefaultServerAddress()) || model.ConfigNamesServer() ||
        HasFolderFlag(kServerOfferShownFlag))
        return;
    SetFolderFlag(kServerOfferShownFlag);
    const wxString address = ToDisplay(ServerAddressText(typed));
    const wxString path = ToDisplay(ConfigFilePath());
    Prompts& prompts = host.Context().prompts;
    // TRANSLATORS: the first %s is the game server's address, the second the path of config.ini.
    const Question question{wxString::Format(_("Remember the game server %s for the next "
                                               "start?\n\nIt is added as a Server: line to %s."),
                                             address, path),
                            _("Quorvel Bot - Login"), _("&Remember"), wxString(), host.Window()};
    if (prompts.Ask(question) != Answer::Affirmative) return;
    const std::string problem = AppendServerEntry(typed);
    if (problem.empty()) {
        model.ServerRemembered();
        return;
    }
    ShowErrorBox(prompts,
                 // TRANSLATORS: the path of config.ini, why the line could not be added, and the
                 // game server's address; "Server:" is the file's entry and stays.
                 wxString::Format(_("The game server could not be added to %s: %s.\n\nYou can "
                                    "add the line Server:%s; to that file yourself."),
                                  path, ToDisplay(problem), address),
                 _("Quorvel Bot - Login Error"));
}
