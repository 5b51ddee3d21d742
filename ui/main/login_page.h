#pragma once

#include <string>

#include "session/flow_result.h"
#include "ui/main/login_keyring.h"
#include "ui/main/main_page.h"

class PageHost;
class RunningOperation;
struct Config;
struct LoginAttempt;
struct LoginResult;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxCommandEvent;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

/// The login page: user name, password, game server, the keyring's box and
/// Login, which runs the login off the GUI thread and presents its outcome.
class LoginPage : public MainPage {
public:
    explicit LoginPage(PageHost& host);

    wxString Title() const override;
    wxBoxSizer* Build(wxWindow* panel) override;
    /// Fills the fields from config.ini, asks the keyring and logs in when
    /// config.ini says so. A Server: or Proxy: entry that cannot be used is
    /// told instead, and the game server field waits to be corrected.
    void Start(const Config& config);
    /// Focuses the first empty field, or the Login button when both are filled.
    void Focus() override;
    /// The keyring's note follows its own state, whatever showing the page showed.
    void Shown() override;

    void OnLoginButton(wxCommandEvent& event);

    wxTextCtrl* UserName() const { return userName_; }
    wxTextCtrl* Password() const { return password_; }
    wxTextCtrl* Server() const { return server_; }
    wxButton* LoginButton() const { return loginButton_; }
    wxCheckBox* RememberPassword() const { return rememberPassword_; }
    wxBoxSizer* KeyringNote() const { return keyringNote_; }
    wxStaticText* KeyringNoteText() const { return keyringNoteText_; }
    wxButton* MoveToKeyringButton() const { return moveToKeyringButton_; }

private:
    /// The box about config.ini's entry, then the game server field to correct it.
    void ShowConfigProblem(const std::string& problem);
    void PresentLoginAttempt(LoginAttempt& attempt, RunningOperation& operation);
    void PresentLogin(FlowResult<LoginResult>& result, RunningOperation& operation);
    /// The field a failed login's box asks the player to correct, or nullptr.
    wxTextCtrl* FieldToCorrect(FailureKind kind) const;
    /// After a login with a typed game server that config.ini does not name,
    /// asks once whether to add it there.
    void OfferToRememberServer();

    PageHost& host_;
    wxTextCtrl* userName_ = nullptr;
    wxTextCtrl* password_ = nullptr;
    /// The game server's address, checked before anything is sent.
    wxTextCtrl* server_ = nullptr;
    wxButton* loginButton_ = nullptr;
    /// Keep the password in the desktop's keyring after a successful login.
    wxCheckBox* rememberPassword_ = nullptr;
    /// The line under the box about a password in config.ini, hidden unless needed.
    wxBoxSizer* keyringNote_ = nullptr;
    wxStaticText* keyringNoteText_ = nullptr;
    wxButton* moveToKeyringButton_ = nullptr;
    LoginKeyring keyring_;
};
