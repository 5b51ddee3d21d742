#include "ui/main/login_page.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "net/server_address.h"
#include "session/config_reader.h"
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
#include "ui/main/server_offer.h"
#include "ui/ui_context.h"

namespace {
const char* const kLoginErrorCaption = wxTRANSLATE("Quorvel Bot - Login Error");

/// The box of a login the server turned down, or "" for other outcomes.
wxString RejectionMessage(FailureKind kind) {
    switch (kind) {
        case FailureKind::WrongPassword:
            return _("Incorrect password. Please type your password again.");
        case FailureKind::UnknownUser:
            return _(
                "The game server does not know this user name. Please check it and try again.");
        case FailureKind::MissingCookie:
            return _(
                "The game server accepted the login but started no session (it sent no "
                "session cookie). Please try again in a moment.");
        case FailureKind::SessionNotKept:
            return _(
                "The game server did not keep the session after the login: the next page "
                "asked for the login again.\n\nPlease try again in a moment. If it keeps "
                "happening, check that the game server address is the game's own, as your "
                "browser shows it; a different address of the same game may not keep its "
                "session.");
        default:
            return wxString();
    }
}

const char* const kMissingPassword = wxTRANSLATE("Please enter your password.");

/// The address written in config.ini's Server: entry, or else the one of the
/// last login in this folder, or else the build's.
std::string StartAddress(const Config& config, const LastLogin& last) {
    // A Server: entry that cannot be used stands in the field as written, to be corrected there.
    if (!config.serverProblem.empty()) return config.serverEntry.value_or("");
    ServerAddress remembered;
    if (!config.serverEntry && ParseServerAddress(last.server, remembered))
        return ServerAddressText(remembered);
    return ServerAddressText(config.server.address);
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
    : host_(host),
      keyringNote_([&host] { host.FitToPage(); }),
      keyring_(host.Window(), *this, host.Context(), keyringNote_) {}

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
    wxSizer* note = keyringNote_.Build(panel, userName_);
    loginButton_ = new wxButton(panel, wxID_ANY, _("&Log in"));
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
    page->Add(note, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxTOP, 6);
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

void LoginPage::Shown() { keyringNote_.Restore(); }

std::optional<KeyringAccount> LoginPage::FieldsAccount() const {
    ServerAddress address;
    const std::string user = FromUserInput(userName_->GetValue());
    if (user.empty() ||
        !ParseServerAddress(FromUserInput(server_->GetValue().Strip(wxString::both)), address))
        return std::nullopt;
    return KeyringAccount{KeyringServerName(address), user};
}

void LoginPage::Start(const Config& config) {
    const LastLogin last = FolderLastLogin();
    userName_->SetValue(ToDisplay(config.userName.empty() ? last.user : config.userName));
    password_->SetValue(ToDisplay(config.password.value_or("")));
    server_->SetValue(ToDisplay(StartAddress(config, last)));
    keyring_.Start(config.password);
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
        ShowErrorBox(
            host_.Context().prompts,
            // TRANSLATORS: %s says what is wrong with the address; the forms stay as they are.
            wxString::Format(_("The game server address cannot be used: %s.\n\nWrite it "
                               "as https://host, http://host or host, each with an "
                               "optional :port, for example https://game.example."),
                             ToDisplay(problem)),
            _(kLoginErrorCaption));
        server_->SetFocus();
        return;
    }
    const KeyringAccount account{KeyringServerName(model.Server().address),
                                 FromUserInput(userName_->GetValue())};
    const std::string password = keyring_.PasswordToSend(account);
    if (password.empty()) {
        // The keyring may have it: asked first, in the background.
        if (keyring_.Starting())
            keyring_.WhenStarted(LoginAgainFor(account));
        else if (keyring_.CanLookUp(account))
            keyring_.LookUp(account, LoginAgainFor(account));
        else
            AskForPassword();
        return;
    }
    LogIn(account, password);
}

std::function<void()> LoginPage::LoginAgainFor(const KeyringAccount& account) {
    return [this, account] {
        if (FieldsAccount() != account || host_.Model().CurrentPage() != LOGIN_PAGE) return;
        wxCommandEvent event(wxEVT_NULL, 0);
        OnLoginButton(event);
    };
}

void LoginPage::AskForPassword() {
    ShowErrorBox(host_.Context().prompts, _(kMissingPassword), _(kLoginErrorCaption));
    password_->SetFocus();
}

void LoginPage::LogIn(const KeyringAccount& account, const std::string& password) {
    const Account previous = host_.Model().GetAccount();
    const ServerSettings settings = host_.Model().Server();
    const std::shared_ptr<ConnectionPool> pool = host_.Model().Pool();
    const std::string user = account.user;
    host_.HidePage(LOGIN_PAGE);
    host_.Window()->Layout();
    host_.Context().runner.Run<FlowResult<LoginResult>>(
        host_.Window(), {_("Login Progress"), _("Reading the login page…")},
        [=](ProgressObserver& progress, const CancelToken& cancel) {
            return RunLoginFlow({settings, pool, cancel}, user, password, previous, progress);
        },
        [this, account, password](FlowResult<LoginResult>& result, RunningOperation& operation) {
            PresentLogin(result, operation, account, password);
        },
        [this] { host_.ShowPage(LOGIN_PAGE); });
}

void LoginPage::PresentLogin(FlowResult<LoginResult>& result, RunningOperation& operation,
                             const KeyringAccount& account, const std::string& password) {
    if (result.Succeeded()) {
        Welcome(result.value);
        operation.Finish();
        host_.MoveForward(VILLAGE_SELECTION_PAGE);
        // Only now, so that a keyring that waits for the player holds nothing up.
        keyring_.AfterLogin(account, password, host_.AfterLoginNote());
        OfferToRememberServer(host_);
        return;
    }
    const wxString rejection = RejectionMessage(result.failure.kind);
    if (!rejection.empty()) {
        host_.Model().LoginRefused(result.failure.kind);
        // The box comes while the progress still shows how far the login got.
        ShowErrorBox(host_.Context().prompts, rejection, _(kLoginErrorCaption));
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

void LoginPage::Welcome(LoginResult& result) {
    SessionModel& model = host_.Model();
    const std::string server = ServerAddressText(model.Server().address);
    const std::string user = result.account.userName;
    const LastLogin last = FolderLastLogin();
    model.LoggedIn(result);
    model.SetListSelection(last.RowToChoose(model.GetAccount(), server, user));
    RememberLogin(server, user);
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
