#pragma once
// The login page's side of the desktop keyring: the Remember password box, the
// password the keyring fills in, and the offer to move config.ini's password.
// Every keyring call runs off the GUI thread through the operation runner.

#include <wx/string.h>

#include <functional>
#include <optional>
#include <string>

#include "base/cancel_token.h"
#include "keyring/password_keyring.h"

class LoginPage;
struct UiContext;
class wxWindow;

/// What a login does with the keyring, decided on the GUI thread before it starts.
struct KeyringPlan {
    PasswordKeyring* keyring = nullptr;
    bool use = false;          ///< the keyring answered before
    bool remember = false;     ///< store after a successful login; otherwise remove
    bool lookUpFirst = false;  ///< the user name changed since the last look-up
    KeyringAccount account;
};

/// What the keyring did during a login (worker thread side).
struct KeyringOutcome {
    std::optional<std::string> lookedUp;  ///< the stored password the login used
    std::string problem;                  ///< why the keyring failed; "" when it did not
};

/// Before the login: the stored password of a user name not looked up yet, or `typed`.
std::string PasswordForLogin(const KeyringPlan& plan, const std::string& typed,
                             KeyringOutcome& outcome, const CancelToken& cancel);
/// After a successful login: stores or removes the password as the plan says.
void KeepPasswordAfterLogin(const KeyringPlan& plan, const std::string& password,
                            KeyringOutcome& outcome, const CancelToken& cancel);

class LoginKeyring {
public:
    /// `relayout` lays the page out again when the note under the box changes;
    /// the keyring is the context's.
    LoginKeyring(wxWindow* panel, LoginPage& page, UiContext& context,
                 std::function<void()> relayout);

    /// At start: asks the keyring whether it answers and what it holds for the
    /// user name, fills the password unless config.ini has one, and offers once
    /// to move config.ini's password into the keyring.
    void Start(const std::string& server, const std::optional<std::string>& configPassword);
    /// The plan for a login to the server with the page's user name and password.
    KeyringPlan PlanLogin(const std::string& server, const std::string& userName,
                          const std::string& password);
    /// Shows what the keyring did during a login.
    void PresentLogin(const KeyringPlan& plan, const KeyringOutcome& outcome);
    /// Puts the note under the box back as it was, after the page was shown again.
    void RestoreNote();

private:
    void Bind();
    /// Looks up the stored password for the user name now in the field.
    void LookUpForUserName();
    void OnMoveToKeyring();
    void OnUserNameEdited();
    void Fill(const std::string& userName, const std::optional<std::string>& stored);
    void SetUnavailable(const std::string& reason);
    void ShowNote(const wxString& text, bool withButton);
    void HideNote();
    bool CanAsk() const;

    wxWindow* panel_;
    LoginPage& page_;
    UiContext& context_;
    std::function<void()> relayout_;
    std::string server_;
    std::optional<std::string> configPassword_;
    bool available_ = false;
    bool noteShown_ = false;
    bool noteButtonShown_ = false;
    /// The user name whose stored password was last asked for.
    std::optional<std::string> lookedUpUser_;
    /// The password the keyring put in the field, while it stands unchanged there.
    std::optional<std::string> filledPassword_;
};
