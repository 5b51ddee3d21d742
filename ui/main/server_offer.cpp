#include "ui/main/server_offer.h"

#include <wx/window.h>

#include "net/server_address.h"
#include "session/config_reader.h"
#include "session/config_server_entry.h"
#include "session/program_settings.h"
#include "session/session_model.h"
#include "ui/display_text.h"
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
    const Question question{"Remember the game server " + address + " for the next start?\n\n" +
                                "It is added as a Server: line to " + path + ".",
                            "Quorvel Bot - Login", "&Remember", wxString(), host.Window()};
    if (prompts.Ask(question) != Answer::Affirmative) return;
    const std::string problem = AppendServerEntry(typed);
    if (problem.empty()) {
        model.ServerRemembered();
        return;
    }
    ShowErrorBox(prompts,
                 "The game server could not be added to " + path + ": " + ToDisplay(problem) +
                     ".\n\nYou can add the line Server:" + address + "; to that file yourself.",
                 "Quorvel Bot - Login Error");
}
