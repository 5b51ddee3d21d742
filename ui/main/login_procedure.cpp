// The Login button: the login flow runs off the GUI thread; its outcome is
// presented here.
#include <wx/textctrl.h>

#include "app/config_reader.h"
#include "app/config_server_entry.h"
#include "app/folder_settings.h"
#include "net/server_address.h"
#include "session/flows.h"
#include "ui/display_text.h"
#include "ui/main/main_panel.h"
#include "ui/main/main_panel_ids.h"
#include "ui/main/selection_messages.h"
#include "ui/operation_runner.h"
#include "ui/prompts.h"

/// A login and what the keyring did around it.
struct LoginAttempt {
    FlowResult<LoginResult> login;
    KeyringPlan keyring;
    KeyringOutcome keyringOutcome;
    /// The password field was empty and the keyring had none either.
    bool passwordMissing = false;
};

namespace {
const char* const kLoginErrorCaption = "Quorvel Bot - Login Error";

/// The box of a login the server turned down, or "" for other outcomes.
wxString RejectionMessage(FailureKind kind) {
    switch (kind) {
        case FailureKind::WrongPassword:
            return "Incorrect password. Please type your password again.";
        case FailureKind::UnknownUser:
            return "The game server does not know this user name. Please check it and try again.";
        case FailureKind::MissingCookie:
            return "The game server accepted the login but started no session (it sent no "
                   "session cookie). Please try again in a moment.";
        default:
            return wxString();
    }
}

const char* const kMissingPassword = "Please enter your password.";
/// Set once the player was asked whether to remember a typed game server.
const char* const kServerOfferShownFlag = "server-offer-shown";

bool SameAddress(const ServerAddress& a, const ServerAddress& b) {
    return a.host == b.host && a.port == b.port && a.tls == b.tls;
}
}  // namespace

void MainPanel::OnLoginButton(wxCommandEvent&) {
    if (!OperationRunner::IsIdle()) return;
    // An empty field would only come back from the server as an unknown user.
    if (loginPage_.userName->IsEmpty()) {
        ShowSelectionError("Please enter your user name.", kLoginErrorCaption);
        loginPage_.userName->SetFocus();
        return;
    }
    // The address is checked before anything is sent.
    const std::string serverText =
        FromUserInput(loginPage_.server->GetValue().Strip(wxString::both));
    std::string problem;
    if (!ParseServerAddress(serverText, server_.address, problem)) {
        ShowSelectionError("The game server address cannot be used: " + ToDisplay(problem) +
                               ".\n\nWrite it as https://host, http://host or host, each with an "
                               "optional :port, for example https://game.example.",
                           kLoginErrorCaption);
        loginPage_.server->SetFocus();
        return;
    }
    const std::string userName = FromUserInput(loginPage_.userName->GetValue());
    const std::string password = FromUserInput(loginPage_.password->GetValue());
    const Account account = account_;
    const ServerSettings server = server_;
    const KeyringPlan plan =
        keyring_.PlanLogin(KeyringServerName(server.address), userName, password);
    // An empty password may still come from the keyring.
    if (password.empty() && !plan.lookUpFirst) {
        ShowSelectionError(kMissingPassword, kLoginErrorCaption);
        loginPage_.password->SetFocus();
        return;
    }
    HidePage(currentPage_);
    Layout();
    RunOperation<LoginAttempt>(
        this, {"Login Progress", wxString::FromUTF8("Reading the login page\u2026")},
        [=](ProgressObserver& progress, const CancelToken& cancel) {
            LoginAttempt attempt;
            attempt.keyring = plan;
            const std::string used =
                PasswordForLogin(plan, password, attempt.keyringOutcome, cancel);
            attempt.passwordMissing = used.empty();
            if (attempt.passwordMissing) return attempt;
            attempt.login = RunLoginFlow({server, cancel}, userName, used, account, progress);
            if (attempt.login.Succeeded())
                KeepPasswordAfterLogin(plan, used, attempt.keyringOutcome, cancel);
            return attempt;
        },
        [this](LoginAttempt& attempt, RunningOperation& operation) {
            PresentLoginAttempt(attempt, operation);
        },
        [this] { ShowPage(LOGIN_PAGE); });
}

void MainPanel::OfferToRememberServer() {
    // Once per folder, and only for a server that config.ini does not already name.
    if (SameAddress(server_.address, DefaultServerAddress()) || ConfigHasServerEntry() ||
        HasFolderFlag(kServerOfferShownFlag))
        return;
    SetFolderFlag(kServerOfferShownFlag);
    const wxString address = ToDisplay(ServerAddressText(server_.address));
    const wxString path = ToDisplay(ConfigFilePath());
    const Question question{"Remember the game server " + address + " for the next start?\n\n" +
                                "It is added as a Server: line to " + path + ".",
                            "Quorvel Bot - Login", "&Remember", wxString()};
    if (GetPrompts().Ask(question) != Answer::Affirmative) return;
    const std::string problem = AppendServerEntry(server_.address);
    if (!problem.empty())
        ShowSelectionError("The game server could not be added to " + path + ": " +
                               ToDisplay(problem) + ".\n\nYou can add the line Server:" + address +
                               "; to that file yourself.",
                           "Quorvel Bot - Login Error");
}

void MainPanel::PresentLoginAttempt(LoginAttempt& attempt, RunningOperation& operation) {
    keyring_.PresentLogin(attempt.keyring, attempt.keyringOutcome);
    if (attempt.passwordMissing) {
        operation.Close();
        ShowSelectionError(kMissingPassword, kLoginErrorCaption);
        ShowPage(LOGIN_PAGE);
        loginPage_.password->SetFocus();
        return;
    }
    PresentLogin(attempt.login, operation);
}

void MainPanel::PresentLogin(FlowResult<LoginResult>& result, RunningOperation& operation) {
    if (result.Succeeded()) {
        sessionCookie_ = std::move(result.value.sessionCookie);
        account_ = std::move(result.value.account);
        operation.Finish();
        MoveForward(VILLAGE_SELECTION_PAGE);
        OfferToRememberServer();
        return;
    }
    const wxString rejection = RejectionMessage(result.failure.kind);
    if (!rejection.empty()) {
        // The cookie the answer set (none) replaces the stored one.
        if (result.failure.kind == FailureKind::MissingCookie) sessionCookie_.clear();
        // The box comes while the progress still shows how far the login got.
        ShowSelectionError(rejection, kLoginErrorCaption);
        operation.Finish();
    } else {
        operation.Close();
        PresentFailure(result.failure);
    }
    ShowPage(LOGIN_PAGE);
    // The field the server turned down is the one to type again.
    wxTextCtrl* retype = result.failure.kind == FailureKind::WrongPassword ? loginPage_.password
                         : result.failure.kind == FailureKind::UnknownUser ? loginPage_.userName
                                                                           : nullptr;
    if (retype) {
        retype->SetFocus();
        retype->SelectAll();
    }
}
