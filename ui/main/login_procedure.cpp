// The Login button: the login flow runs off the GUI thread; its outcome is
// presented here.
#include <wx/textctrl.h>

#include "session/flows.h"
#include "ui/display_text.h"
#include "ui/main/main_panel.h"
#include "ui/main/main_panel_ids.h"
#include "ui/main/selection_messages.h"
#include "ui/operation_runner.h"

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
    RunOperation<FlowResult<LoginResult>>(
        this, {"Login Progress", "Creating login string..."},
        [=](ProgressObserver& progress, const CancelToken& cancel) {
            return RunLoginFlow({server, cancel}, userName, password, account, progress);
        },
        [this](FlowResult<LoginResult>& result, RunningOperation& operation) {
            PresentLogin(result, operation);
        },
        [this] { ShowPage(LOGIN_PAGE); });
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
