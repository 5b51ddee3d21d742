#include "ui/main/login_page.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "net/server_address.h"
#include "session/config_reader.h"
#include "session/config_server_entry.h"
#include "session/flows.h"
#include "session/program_settings.h"
#include "session/session_model.h"
#include "ui/accessibility.h"
#include "ui/display_text.h"
#include "ui/gettext.h"
#include "ui/main/failure_messages.h"
#include "ui/main/failure_presenter.h"
#include "ui/main/main_pages.h"
#include "ui/main/page_host.h"
#include "ui/ui_context.h"

/// A login and what the keyring did around it.
struct LoginAttempt {
    FlowResult<LoginResult> login;
    KeyringPlan keyring;
    KeyringOutcome keyringOutcome;
    /// The password field was empty and the keyring had none either.
    bool passwordMissing = false;
};

namespace {
const char* const kLoginErrorCaption = wxTRANSLATE("Quorvel Bot - Login Error");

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
        case FailureKind::SessionNotKept:
            return "The game server did not keep the session after the login: the next page "
                   "asked for the login again.\n\nPlease try again in a moment. If it keeps "
                   "happening, check that the game server address is the game's own, as your "
                   "browser shows it; a different address of the same game may not keep its "
                   "session.";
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

/// A text field in the two-column grid; made right after its label, so the
/// toolkit relates the two for screen readers.
wxTextCtrl* AddField(wxWindow* panel, wxFlexGridSizer* grid, const wxString& label,
                     const wxString& name, long style) {
    auto* text = new wxStaticText(panel, wxID_ANY, label);
    auto* field = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(125, -1),
                                 style | wxTE_PROCESS_ENTER);
    SetAccessibleName(field, name);
    grid->Add(text, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    grid->Add(field, 0, wxALL, 5);
    return field;
}
}  // namespace

LoginPage::LoginPage(PageHost& host)
    : host_(host), keyring_(host.Window(), *this, host.Context(), [&host] { host.FitToPage(); }) {}

wxString LoginPage::Title() const { return _("Quorvel Bot - Login"); }

wxBoxSizer* LoginPage::Build(wxWindow* panel) {
    auto* page = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);

    userName_ = AddField(panel, grid, _("&User name: "), _("Username"), 0);
    password_ = AddField(panel, grid, _("&Password: "), _("Password"), wxTE_PASSWORD);
    server_ = AddField(panel, grid, _("&Game server: "), _("Game server"), 0);
    // One width for the three fields, room for a usual server address.
    const wxSize fieldSize(server_->GetTextExtent("https://game.example:8443").x + 24, -1);
    for (wxTextCtrl* field : {userName_, password_, server_}) field->SetMinSize(fieldSize);
    rememberPassword_ = new wxCheckBox(panel, wxID_ANY, _("&Remember password"));
    keyringNote_ = new wxBoxSizer(wxVERTICAL);
    keyringNoteText_ = new wxStaticText(panel, wxID_ANY, wxEmptyString);
    moveToKeyringButton_ = new wxButton(panel, wxID_ANY, _("&Move to keyring"), wxDefaultPosition,
                                        wxDefaultSize, wxBU_EXACTFIT);
    keyringNote_->Add(keyringNoteText_, 0, wxALL, 0);
    keyringNote_->Add(moveToKeyringButton_, 0, wxTOP, 6);
    loginButton_ = new wxButton(panel, wxID_ANY, _("&Login"));
    loginButton_->SetDefault();
    loginButton_->Bind(wxEVT_BUTTON, &LoginPage::OnLoginButton, this);
    buttons->Add(loginButton_, 0, wxALL, 10);

    // Enter in the user name goes on to the password; Enter there logs in.
    userName_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { password_->SetFocus(); });
    auto logIn = [this](wxCommandEvent&) {
        wxCommandEvent click(wxEVT_BUTTON, loginButton_->GetId());
        click.SetEventObject(loginButton_);
        loginButton_->ProcessWindowEvent(click);
    };
    password_->Bind(wxEVT_TEXT_ENTER, logIn);
    server_->Bind(wxEVT_TEXT_ENTER, logIn);

    // The free height is shared 80:100 above and below the fields, so the
    // page keeps its look and still fits a small window.
    page->AddStretchSpacer(80);
    page->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    page->Add(rememberPassword_, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, 6);
    page->Add(keyringNote_, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxTOP, 6);
    page->Show(keyringNote_, false, true);
    page->AddStretchSpacer(100);
    page->Add(buttons, 0, wxALIGN_RIGHT, 0);
    return page;
}

void LoginPage::Focus() {
    if (userName_->IsEmpty())
        userName_->SetFocus();
    else if (password_->IsEmpty())
        password_->SetFocus();
    else
        loginButton_->SetFocus();
}

void LoginPage::Shown() { keyring_.RestoreNote(); }

void LoginPage::Start(const Config& config) {
    userName_->SetValue(ToDisplay(config.userName));
    password_->SetValue(ToDisplay(config.password.value_or("")));
    // A Server: entry that cannot be used stands in the field as written, to be corrected there.
    const std::string address = config.serverProblem.empty()
                                    ? ServerAddressText(config.server.address)
                                    : config.serverEntry.value_or("");
    server_->SetValue(ToDisplay(address));
    keyring_.Start(KeyringServerName(config.server.address), config.password);
    Focus();
    if (!config.Problem().empty()) {
        // Told once the window is up, so the box stands over the field it sends the player to.
        const std::string problem = config.Problem();
        host_.Window()->CallAfter([this, problem] { ShowConfigProblem(problem); });
    } else if (config.autoLogin) {
        wxCommandEvent event(wxEVT_NULL, 0);
        OnLoginButton(event);
    }
}

void LoginPage::ShowConfigProblem(const std::string& problem) {
    host_.Context().prompts.ShowMessage(ToDisplay(problem), "Quorvel Bot",
                                        wxOK | wxICON_ERROR | wxSTAY_ON_TOP);
    server_->SetFocus();
}

void LoginPage::OnLoginButton(wxCommandEvent&) {
    if (!host_.Context().runner.IsIdle()) return;
    // An empty field would only come back from the server as an unknown user.
    if (userName_->IsEmpty()) {
        ShowErrorBox(host_.Context().prompts, _("Please enter your user name."),
                     _(kLoginErrorCaption));
        userName_->SetFocus();
        return;
    }
    SessionModel& model = host_.Model();
    // A proxy entry that cannot be used is never guessed around.
    if (!model.ProxyProblem().empty()) {
        ShowConfigProblem(model.ProxyProblem());
        return;
    }
    // The address is checked before anything is sent.
    const std::string serverText = FromUserInput(server_->GetValue().Strip(wxString::both));
    std::string problem;
    if (!ParseServerAddress(serverText, model.Server().address, problem)) {
        ShowErrorBox(host_.Context().prompts,
                     "The game server address cannot be used: " + ToDisplay(problem) +
                         ".\n\nWrite it as https://host, http://host or host, each with an "
                         "optional :port, for example https://game.example.",
                     kLoginErrorCaption);
        server_->SetFocus();
        return;
    }
    const std::string user = FromUserInput(userName_->GetValue());
    const std::string typed = FromUserInput(password_->GetValue());
    const Account account = model.GetAccount();
    const ServerSettings settings = model.Server();
    const KeyringPlan plan = keyring_.PlanLogin(KeyringServerName(settings.address), user, typed);
    // An empty password may still come from the keyring.
    if (typed.empty() && !plan.lookUpFirst) {
        ShowErrorBox(host_.Context().prompts, kMissingPassword, kLoginErrorCaption);
        password_->SetFocus();
        return;
    }
    host_.HidePage(model.CurrentPage());
    host_.Window()->Layout();
    host_.Context().runner.Run<LoginAttempt>(
        host_.Window(), {"Login Progress", wxString::FromUTF8("Reading the login page\u2026")},
        [=](ProgressObserver& progress, const CancelToken& cancel) {
            LoginAttempt attempt;
            attempt.keyring = plan;
            const std::string used = PasswordForLogin(plan, typed, attempt.keyringOutcome, cancel);
            attempt.passwordMissing = used.empty();
            if (attempt.passwordMissing) return attempt;
            attempt.login = RunLoginFlow({settings, cancel}, user, used, account, progress);
            if (attempt.login.Succeeded())
                KeepPasswordAfterLogin(plan, used, attempt.keyringOutcome, cancel);
            return attempt;
        },
        [this](LoginAttempt& attempt, RunningOperation& operation) {
            PresentLoginAttempt(attempt, operation);
        },
        [this] { host_.ShowPage(LOGIN_PAGE); });
}

void LoginPage::OfferToRememberServer() {
    SessionModel& model = host_.Model();
    const ServerAddress& typed = model.Server().address;
    // Once per folder, and only for a server that config.ini does not already name.
    if (SameAddress(typed, DefaultServerAddress()) || model.ConfigNamesServer() ||
        HasFolderFlag(kServerOfferShownFlag))
        return;
    SetFolderFlag(kServerOfferShownFlag);
    const wxString address = ToDisplay(ServerAddressText(typed));
    const wxString path = ToDisplay(ConfigFilePath());
    const Question question{"Remember the game server " + address + " for the next start?\n\n" +
                                "It is added as a Server: line to " + path + ".",
                            "Quorvel Bot - Login", "&Remember", wxString()};
    if (host_.Context().prompts.Ask(question) != Answer::Affirmative) return;
    const std::string problem = AppendServerEntry(typed);
    if (problem.empty()) {
        model.ServerRemembered();
        return;
    }
    ShowErrorBox(host_.Context().prompts,
                 "The game server could not be added to " + path + ": " + ToDisplay(problem) +
                     ".\n\nYou can add the line Server:" + address + "; to that file yourself.",
                 "Quorvel Bot - Login Error");
}

void LoginPage::PresentLoginAttempt(LoginAttempt& attempt, RunningOperation& operation) {
    keyring_.PresentLogin(attempt.keyring, attempt.keyringOutcome);
    if (attempt.passwordMissing) {
        operation.Close();
        ShowErrorBox(host_.Context().prompts, kMissingPassword, kLoginErrorCaption);
        host_.ShowPage(LOGIN_PAGE);
        password_->SetFocus();
        return;
    }
    PresentLogin(attempt.login, operation);
}

void LoginPage::PresentLogin(FlowResult<LoginResult>& result, RunningOperation& operation) {
    if (result.Succeeded()) {
        host_.Model().LoggedIn(result.value);
        operation.Finish();
        host_.MoveForward(VILLAGE_SELECTION_PAGE);
        OfferToRememberServer();
        return;
    }
    const wxString rejection = RejectionMessage(result.failure.kind);
    if (!rejection.empty()) {
        host_.Model().LoginRefused(result.failure.kind);
        // The box comes while the progress still shows how far the login got.
        ShowErrorBox(host_.Context().prompts, rejection, kLoginErrorCaption);
        operation.Finish();
    } else {
        operation.Close();
        PresentFailure(result.failure, host_);
    }
    host_.ShowPage(LOGIN_PAGE);
    // The field the box was about is the one to type again.
    if (wxTextCtrl* retype = FieldToCorrect(result.failure.kind)) {
        retype->SetFocus();
        retype->SelectAll();
    }
}

wxTextCtrl* LoginPage::FieldToCorrect(FailureKind kind) const {
    switch (kind) {
        case FailureKind::WrongPassword:
            return password_;
        case FailureKind::UnknownUser:
            return userName_;
        // Each of these boxes sends the player to check the game server's address.
        case FailureKind::Connection:
        case FailureKind::AnswerTooLarge:
        case FailureKind::LoginPageUnreadable:
        case FailureKind::SessionNotKept:
            return server_;
        default:
            return nullptr;
    }
}
