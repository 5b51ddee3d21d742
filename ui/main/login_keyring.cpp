#include "ui/main/login_keyring.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "session/config_reader.h"
#include "session/program_settings.h"
#include "ui/display_text.h"
#include "ui/main/login_page.h"
#include "ui/ui_context.h"

namespace {

/// Set once the offer to move config.ini's password was shown in this folder.
const char* const kOfferShownFlag = "keyring-offer-shown";
// The note wraps at the width of the page's fields.
const int kNoteWidth = 280;

OperationLook KeyringLook() {
    return {"Quorvel Bot - Keyring", "Waiting for the desktop keyring...", false};
}

/// What the keyring said when asked at start or for a user name.
struct StoredPassword {
    std::string problem;
    std::optional<std::string> password;
};

/// Runs one keyring call, turning an unusable keyring into its reason.
template <typename Call>
std::string Try(Call call) {
    try {
        call();
        return "";
    } catch (const KeyringUnavailable& unavailable) {
        return unavailable.what();
    }
}

/// Asks the keyring off the GUI thread for the user's stored password (none
/// for an empty user name); with checkFirst, first whether it answers at all.
void AskKeyring(UiContext& context, wxWindow* panel, const KeyringAccount& account, bool checkFirst,
                std::function<void(StoredPassword&, RunningOperation&)> present,
                std::function<void()> restore = {}) {
    PasswordKeyring* keyring = &context.keyring;
    context.runner.Run<StoredPassword>(
        panel, KeyringLook(),
        [keyring, account, checkFirst](ProgressObserver&, const CancelToken& cancel) {
            StoredPassword stored;
            stored.problem = Try([&] {
                if (checkFirst) keyring->CheckAvailable(cancel);
                if (!account.user.empty()) stored.password = keyring->Lookup(account, cancel);
            });
            return stored;
        },
        std::move(present), std::move(restore));
}

}  // namespace

std::string PasswordForLogin(const KeyringPlan& plan, const std::string& typed,
                             KeyringOutcome& outcome, const CancelToken& cancel) {
    if (!plan.use || !plan.lookUpFirst) return typed;
    outcome.problem = Try([&] { outcome.lookedUp = plan.keyring->Lookup(plan.account, cancel); });
    return outcome.lookedUp ? *outcome.lookedUp : typed;
}

void KeepPasswordAfterLogin(const KeyringPlan& plan, const std::string& password,
                            KeyringOutcome& outcome, const CancelToken& cancel) {
    if (!plan.use || !outcome.problem.empty()) return;
    // A password the keyring itself just gave is kept: the player never saw
    // the box unchecked for it.
    if (plan.remember || outcome.lookedUp) {
        outcome.problem = Try([&] { plan.keyring->Store(plan.account, password, cancel); });
    } else {
        outcome.problem = Try([&] { plan.keyring->Remove(plan.account, cancel); });
    }
}

LoginKeyring::LoginKeyring(wxWindow* panel, LoginPage& page, UiContext& context,
                           std::function<void()> relayout)
    : panel_(panel), page_(page), context_(context), relayout_(std::move(relayout)) {}

void LoginKeyring::Bind() {
    page_.UserName()->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        OnUserNameEdited();
        event.Skip();
    });
    page_.UserName()->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        // Only on the way to the password: a look-up then would swallow a
        // click on Login, which looks the name up itself.
        if (event.GetWindow() == page_.Password())
            panel_->CallAfter([this] { LookUpForUserName(); });
        event.Skip();
    });
    page_.MoveToKeyringButton()->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMoveToKeyring(); });
}

void LoginKeyring::Start(const std::string& server,
                         const std::optional<std::string>& configPassword) {
    server_ = server;
    configPassword_ = configPassword;
    page_.RememberPassword()->Disable();
    Bind();
    const std::string user = FromUserInput(page_.UserName()->GetValue());
    AskKeyring(
        context_, panel_, {server_, user}, true,
        [this, user](StoredPassword& stored, RunningOperation&) {
            if (!stored.problem.empty()) return SetUnavailable(stored.problem);
            available_ = true;
            page_.RememberPassword()->Enable();
            page_.RememberPassword()->UnsetToolTip();
            // A password in config.ini wins over the stored one.
            Fill(user, configPassword_ ? std::nullopt : stored.password);
            page_.RememberPassword()->SetValue(stored.password.has_value());
            if (configPassword_ && stored.password != configPassword_ &&
                !HasFolderFlag(kOfferShownFlag)) {
                SetFolderFlag(kOfferShownFlag);
                ShowNote(
                    "Your password stands in " + ToDisplay(ConfigFilePath()) + " as plain text.",
                    true);
            }
        },
        [this] { SetUnavailable("you stopped waiting for it."); });
}

bool LoginKeyring::CanAsk() const {
    return available_ && context_.runner.IsIdle() && page_.UserName()->IsShownOnScreen();
}

void LoginKeyring::LookUpForUserName() {
    const std::string user = FromUserInput(page_.UserName()->GetValue());
    if (!CanAsk() || lookedUpUser_ == user) return;
    AskKeyring(context_, panel_, {server_, user}, false,
               [this, user](StoredPassword& stored, RunningOperation&) {
                   if (!stored.problem.empty()) return SetUnavailable(stored.problem);
                   Fill(user, stored.password);
                   page_.RememberPassword()->SetValue(stored.password.has_value());
                   page_.Password()->SetFocus();
               });
}

void LoginKeyring::Fill(const std::string& userName, const std::optional<std::string>& stored) {
    lookedUpUser_ = userName;
    if (!stored) return;
    page_.Password()->ChangeValue(ToDisplay(*stored));
    filledPassword_ = stored;
}

void LoginKeyring::OnUserNameEdited() {
    // A filled-in password belongs to the name it was stored for.
    if (filledPassword_ && FromUserInput(page_.Password()->GetValue()) == *filledPassword_)
        page_.Password()->ChangeValue(wxEmptyString);
    filledPassword_.reset();
}

KeyringPlan LoginKeyring::PlanLogin(const std::string& server, const std::string& userName,
                                    const std::string& password) {
    if (server != server_) {
        server_ = server;
        lookedUpUser_.reset();  // that look-up was for another server
    }
    KeyringPlan plan;
    plan.keyring = &context_.keyring;
    plan.use = available_;
    plan.remember = page_.RememberPassword()->IsChecked();
    plan.lookUpFirst = available_ && password.empty() && lookedUpUser_ != userName;
    plan.account = {server_, userName};
    return plan;
}

void LoginKeyring::PresentLogin(const KeyringPlan& plan, const KeyringOutcome& outcome) {
    if (plan.lookUpFirst && outcome.problem.empty()) lookedUpUser_ = plan.account.user;
    if (outcome.lookedUp) {
        page_.Password()->ChangeValue(ToDisplay(*outcome.lookedUp));
        filledPassword_ = outcome.lookedUp;
        page_.RememberPassword()->SetValue(true);
    }
    if (!outcome.problem.empty()) SetUnavailable(outcome.problem);
}

void LoginKeyring::OnMoveToKeyring() {
    if (!CanAsk() || !configPassword_) return;
    const std::string user = FromUserInput(page_.UserName()->GetValue());
    PasswordKeyring* keyring = &context_.keyring;
    const KeyringAccount account{server_, user};
    const std::string password = *configPassword_;
    context_.runner.Run<std::string>(
        panel_, KeyringLook(),
        [keyring, account, password](ProgressObserver&, const CancelToken& cancel) {
            return Try([&] { keyring->Store(account, password, cancel); });
        },
        [this, user](std::string& problem, RunningOperation&) {
            if (!problem.empty()) return SetUnavailable(problem);
            lookedUpUser_ = user;
            page_.RememberPassword()->SetValue(true);
            ShowNote(
                "Your password is now in the keyring.\n"
                "Remove the Password: line from " +
                    ToDisplay(ConfigFilePath()) + ".",
                false);
        });
}

void LoginKeyring::SetUnavailable(const std::string& reason) {
    available_ = false;
    page_.RememberPassword()->SetValue(false);
    page_.RememberPassword()->Disable();
    page_.RememberPassword()->SetToolTip("Your password cannot be kept in the desktop keyring: " +
                                         ToDisplay(reason));
    HideNote();
}

void LoginKeyring::ShowNote(const wxString& text, bool withButton) {
    noteShown_ = true;
    noteButtonShown_ = withButton;
    page_.KeyringNoteText()->SetLabel(text);
    page_.KeyringNoteText()->Wrap(kNoteWidth);
    RestoreNote();
    relayout_();
}

void LoginKeyring::HideNote() {
    if (!noteShown_) return;
    noteShown_ = false;
    RestoreNote();
    relayout_();
}

void LoginKeyring::RestoreNote() {
    // Showing the page shows every control in it; the note follows its own state.
    page_.KeyringNote()->ShowItems(noteShown_);
    if (noteShown_ && !noteButtonShown_)
        page_.KeyringNote()->Show(page_.MoveToKeyringButton(), false);
}
