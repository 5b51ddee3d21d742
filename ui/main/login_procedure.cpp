// The Login button: the login exchange, the session cookie and the profile.
#include <wx/textctrl.h>

#include "game/profile_parser.h"
#include "net/game_client.h"
#include "net/login_exchange.h"
#include "net/transport_error.h"
#include "ui/busy_cursor.h"
#include "ui/display_text.h"
#include "ui/main/main_panel.h"
#include "ui/main/main_panel_ids.h"
#include "ui/main/selection_messages.h"
#include "ui/progress.h"

namespace {
/// Why a login ended on the login page again.
struct LoginRejected {
    wxString message;
};
}  // namespace

void MainPanel::OnLoginButton(wxCommandEvent&) {
    HidePage(currentPage_);
    Layout();
    BusyCursor busy;
    std::unique_ptr<Progress> progress =
        GetProgressFactory().Open("Login Progress", "Creating login string...", this);
    try {
        RunLogin(*progress);
        progress->Update(100, "Done");
        progress.reset();
        busy.End();
        MoveForward(VILLAGE_SELECTION_PAGE);
        return;
    } catch (const LoginRejected& rejected) {
        ShowSelectionError(rejected.message, "RIDICULOUS");
        progress->Update(100, "Done");
    } catch (const TransportError& error) {
        progress.reset();
        busy.End();
        ShowServerUnreachable(error);
    } catch (const LoginPageError&) {
        progress.reset();
        busy.End();
        ShowLoginPageUnreadable();
    }
    progress.reset();
    busy.End();
    ShowPage(LOGIN_PAGE);
}

void MainPanel::RunLogin(Progress& progress) {
    const std::vector<std::string> fields = FetchLoginFormFields();
    progress.Update(10, "THIS IS RIDICULOUS!!!!!");

    const std::string answer = PostLogin(fields, FromUserInput(loginPage_.userName->GetValue()),
                                         FromUserInput(loginPage_.password->GetValue()));
    if (answer == "password") throw LoginRejected{"Incorrect password."};
    if (answer == "username") throw LoginRejected{"Invalid username."};

    progress.Update(70, "Storing cookie...");
    sessionCookie_ = ExtractSessionCookie(answer);
    if (sessionCookie_.empty())
        throw LoginRejected{"An ERROR occured, the cookie could not be found."};

    progress.Update(80, "Storing user info...");
    // Filled on a copy so that a failure part-way leaves the account as it was.
    Account account = account_;
    account.userName = FromUserInput(loginPage_.userName->GetValue());
    account.password = FromUserInput(loginPage_.password->GetValue());
    ParsePlayerId(answer, account.playerId);
    ParseProfilePage(FetchPlayerProfile(sessionCookie_, account), account);
    account_ = account;
}
