#pragma once
// The login page's side of the desktop keyring: the Remember password box,
// the password the keyring fills in for one server and user, the offer to
// move config.ini's password, and keeping the password after a login. Every
// keyring call runs in the background and never holds a progress dialog;
// while one is slow, a note on the page says so and offers Cancel.

#include <wx/string.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "keyring/password_keyring.h"

class KeyringNote;
class LoginPage;
struct UiContext;
class wxWindow;

/// What one keyring call brought back.
struct KeyringAnswer {
    std::optional<std::string> password;  ///< a look-up's stored password
    /// Set when the keyring could not be used, or the player stopped waiting.
    std::optional<KeyringProblem> problem;
    std::string reason;
    bool stoppedWaiting = false;
};

class LoginKeyring {
public:
    /// The keyring and the background work are the context's; answers go to `panel`.
    LoginKeyring(wxWindow* panel, LoginPage& page, UiContext& context, KeyringNote& note);
    /// Cancels the calls under way; their answers are dropped.
    ~LoginKeyring();
    LoginKeyring(const LoginKeyring&) = delete;
    LoginKeyring& operator=(const LoginKeyring&) = delete;

    /// At start: asks in the background whether a keyring answers and what it
    /// holds for the page's server and user; fills the password unless
    /// config.ini has one, and offers once to move config.ini's password.
    void Start(const std::optional<std::string>& configPassword);
    /// True until the keyring answered the start's question (or the player stopped waiting).
    bool Starting() const { return state_ == State::Asking; }
    /// Runs `then` once the start's question is answered.
    void WhenStarted(std::function<void()> then);

    /// The password to send for the account: what the field holds, but never a
    /// password the keyring filled in for another server or user (it is cleared).
    std::string PasswordToSend(const KeyringAccount& account);
    /// True when the keyring may hold a password for the account that was not asked for yet.
    bool CanLookUp(const KeyringAccount& account) const;
    /// Asks the keyring for the account's password in the background and fills
    /// it in while the field is empty; then runs `then`, also when it had none.
    void LookUp(const KeyringAccount& account, std::function<void()> then);

    /// After a successful login was shown: stores the password or removes the
    /// stored one, as the box says, in the background; `note` is on the page shown.
    void AfterLogin(const KeyringAccount& account, const std::string& password, KeyringNote& note);

private:
    enum class State { Asking, Available, Unavailable };
    using Work = std::function<std::optional<std::string>(PasswordKeyring&, const CancelToken&)>;
    struct Call;
    /// The password the keyring put in the field, and whose it is.
    struct Fill {
        KeyringAccount account;
        std::string password;
    };
    /// What the keyring said about an account the last time it was asked.
    struct Known {
        KeyringAccount account;
        bool stored = false;
    };

    void Bind();
    /// Runs one keyring call in the background; a slow one shows its wait on the note.
    std::shared_ptr<Call> Run(KeyringNote& note, const wxString& waiting, Work work,
                              std::function<void(KeyringAnswer&)> done);
    void EndCall(const std::shared_ptr<Call>& call);
    /// The player pressed Cancel on the note: every call waiting on it stops.
    void StopWaitingOn(KeyringNote& note);
    void Started(const std::optional<KeyringAccount>& account, KeyringAnswer& answer);
    void LookedUp(const KeyringAccount& account, KeyringAnswer& answer);
    void KeepAfterLogin(const KeyringAccount& account, const std::string& password,
                        KeyringNote& note);
    /// Puts the stored password in the empty field while it names the account.
    void FillIfStillFor(const KeyringAccount& account, const std::optional<std::string>& stored);
    /// The user name or the server changed: a filled password does not belong to them.
    void OnAccountEdited();
    void OnPasswordEdited();
    /// Looks the fields' account up once the player paused or left the field.
    void LookUpForFields();
    void OnMoveToKeyring();
    void SetUnavailable(const KeyringAnswer& answer);

    wxWindow* panel_;
    LoginPage& page_;
    UiContext& context_;
    KeyringNote& note_;
    State state_ = State::Unavailable;
    std::optional<std::string> configPassword_;
    std::optional<Fill> fill_;
    std::optional<Known> known_;
    std::vector<std::shared_ptr<Call>> calls_;
    /// The look-up for the fields' account under way, replaced by a newer one.
    std::shared_ptr<Call> lookUp_;
    std::vector<std::function<void()>> whenStarted_;
    /// Waits for a pause in typing before the user name is looked up.
    wxTimer typingPause_;
};
