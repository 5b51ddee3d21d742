#pragma once

#include <functional>
#include <optional>
#include <string>

#include "keyring/password_keyring.h"
#include "session/flow_result.h"
#include "ui/main/keyring_note.h"
#include "ui/main/login_keyring.h"
#include "ui/main/main_page.h"

class PageHost;
class RunningOperation;
struct Config;
struct LoginResult;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxCommandEvent;
class wxTextCtrl;
class wxWindow;

/// The login page: user name, password, game server, the keyring's box and
/// Log in, which runs the login off the GUI thread and presents its outcome.
class LoginPage : public MainPage {
public:
    explicit LoginPage(PageHost& host);

    wxString Title() const override;
    wxBoxSizer* Build(wxWindow* panel) override;
    /// Fills the fields from config.ini, else with who logged in last, asks
    /// the keyring and logs in when config.ini says so. A Server: or Proxy:
    /// entry that cannot be used is told instead, and the game server field
    /// waits to be corrected.
    void Start(const Config& config);
    /// Focuses the first empty field, or the Log in button when both are filled.
    void Focus() override;
    /// The keyring's note follows its own state, whatever showing the page showed.
    void Shown() override;
    /// The keyring's key for the server and the user the fields name, when both are usable.
    std::optional<KeyringAccount> FieldsAccount() const;

    void OnLoginButton(wxCommandEvent& event);

    wxTextCtrl* UserName() const { return userName_; }
    wxTextCtrl* Password() const { return password_; }
    wxTextCtrl* Server() const { return server_; }
    wxButton* LoginButton() const { return loginButton_; }
    wxCheckBox* RememberPassword() const { return rememberPassword_; }
    /// The note under the box: what the keyring said, or that it is being waited for.
    KeyringNote& Note() { return keyringNote_; }

private:
    /// Presses Log in again, as long as the fields still name the account.
    std::function<void()> LoginAgainFor(const KeyringAccount& account);
    /// The box about config.ini's entry, then the game server field to correct it.
    void ShowConfigProblem(const std::string& problem);
    void AskForPassword();
    void LogIn(const KeyringAccount& account, const std::string& password);
    void PresentLogin(FlowResult<LoginResult>& result, RunningOperation& operation,
                      const KeyringAccount& account, const std::string& password);
    /// The session's account is in: the row to choose and who logged in, for the next start.
    void Welcome(LoginResult& result);
    /// The field a failed login's box asks the player to correct, or nullptr.
    wxTextCtrl* FieldToCorrect(FailureKind kind) const;

    PageHost& host_;
    wxTextCtrl* userName_ = nullptr;
    wxTextCtrl* password_ = nullptr;
    /// The game server's address, checked before anything is sent.
    wxTextCtrl* server_ = nullptr;
    wxButton* loginButton_ = nullptr;
    /// Keep the password in the desktop's keyring after a successful login.
    wxCheckBox* rememberPassword_ = nullptr;
    KeyringNote keyringNote_;
    LoginKeyring keyring_;
};
