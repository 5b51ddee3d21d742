// The Login button: the login flow runs off the GUI thread; its outcome is
// presented here.
#include <wx/textctrl.h>

#include "session/flows.h"
#include "ui/display_text.h"
#include "ui/main/main_panel.h"
#include "ui/main/main_panel_ids.h"
#include "ui/main/selection_messages.h"
#include "ui/operation_runner.h"

/// A login and what the keyring did around it.
struct LoginAttempt {
    FlowResult<LoginResult> login;
    KeyringPlan keyring;
    KeyringOutcome keyringOutcome;
};

namespace {
/// The box of a login the server turned down, or "" for other outcomes.
wxString RejectionMessage(FailureKind kind) {
    switch (kind) {
        case FailureKind::WrongPassword:
            return "Incorrect password.";
        case FailureKind::UnknownUser:
            return "Invalid username.";
        case FailureKind::MissingCookie:
            return "An ERROR occured, the cookie could not be found.";
        default:
            return wxString();
    }
}
}  // namespace

void MainPanel::OnLoginButton(wxCommandEvent&) {
    if (!OperationRunner::IsIdle()) return;
    HidePage(currentPage_);
    Layout();
    const std::string userName = FromUserInput(loginPage_.userName->GetValue());
    const std::string password = FromUserInput(loginPage_.password->GetValue());
    const Account account = account_;
    const ServerSettings server = server_;
    const KeyringPlan plan =
        keyring_.PlanLogin(KeyringServerName(server.address), userName, password);
    RunOperation<LoginAttempt>(
        this, {"Login Progress", "Creating login string..."},
        [=](ProgressObserver& progress, const CancelToken& cancel) {
            LoginAttempt attempt;
            attempt.keyring = plan;
            const std::string used =
                PasswordForLogin(plan, password, attempt.keyringOutcome, cancel);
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

void MainPanel::PresentLoginAttempt(LoginAttempt& attempt, RunningOperation& operation) {
    keyring_.PresentLogin(attempt.keyring, attempt.keyringOutcome);
    PresentLogin(attempt.login, operation);
}

void MainPanel::PresentLogin(FlowResult<LoginResult>& result, RunningOperation& operation) {
    if (result.Succeeded()) {
        sessionCookie_ = std::move(result.value.sessionCookie);
        account_ = std::move(result.value.account);
        operation.Finish();
        MoveForward(VILLAGE_SELECTION_PAGE);
        return;
    }
    const wxString rejection = RejectionMessage(result.failure.kind);
    if (!rejection.empty()) {
        // The cookie the answer set (none) replaces the stored one.
        if (result.failure.kind == FailureKind::MissingCookie) sessionCookie_.clear();
        // The box comes while the progress still shows how far the login got.
        ShowSelectionError(rejection, "RIDICULOUS");
        operation.Finish();
    } else {
        operation.Close();
        PresentFailure(result.failure);
    }
    ShowPage(LOGIN_PAGE);
}
