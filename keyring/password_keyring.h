#pragma once
// Where a remembered game password lives: the desktop's keyring, one entry per
// game server and user name. The password never leaves through a log or an error text.

#include <optional>
#include <stdexcept>
#include <string>

#include "base/cancel_token.h"
#include "net/server_address.h"

/// The key of one remembered password.
struct KeyringAccount {
    std::string server;  ///< KeyringServerName of the game server
    std::string user;

    bool operator==(const KeyringAccount& other) const {
        return server == other.server && user == other.user;
    }
    bool operator!=(const KeyringAccount& other) const { return !(*this == other); }
};

/// Why the keyring cannot be used, for the next step the player is shown.
enum class KeyringProblem {
    NotRunning,  ///< no desktop message bus, or no keyring service on it
    Locked,      ///< the keyring stayed locked
    Failed,      ///< the keyring answered with an error
};

/// The keyring cannot be used; what() says why, for the player, without any secret.
class KeyringUnavailable : public std::runtime_error {
public:
    KeyringUnavailable(KeyringProblem problem, const std::string& reason)
        : std::runtime_error(reason), problem_(problem) {}
    KeyringProblem Problem() const { return problem_; }

private:
    KeyringProblem problem_;
};

/// Every call may wait on the desktop (a service starting, an unlock prompt):
/// run it off the GUI thread. Calls throw KeyringUnavailable when the keyring
/// cannot be used and OperationCancelled once the token is cancelled.
class PasswordKeyring {
public:
    virtual ~PasswordKeyring() = default;
    /// Throws KeyringUnavailable when the keyring surely cannot answer, as far
    /// as can be told without waiting on anything; safe on the GUI thread.
    virtual void CheckWithoutWaiting() const {}
    /// Returns when a keyring answers.
    virtual void CheckAvailable(const CancelToken& cancel) = 0;
    /// The stored password, or nothing when none is stored for the account.
    virtual std::optional<std::string> Lookup(const KeyringAccount& account,
                                              const CancelToken& cancel) = 0;
    /// Stores the password, replacing one stored before for the account.
    virtual void Store(const KeyringAccount& account, const std::string& password,
                       const CancelToken& cancel) = 0;
    /// Removes the account's stored password; nothing happens when there is none.
    virtual void Remove(const KeyringAccount& account, const CancelToken& cancel) = 0;
};

/// The game server as the keyring names it: scheme, host and a port that is not the default.
std::string KeyringServerName(const ServerAddress& address);
/// The label the desktop's keyring manager shows for an entry.
std::string KeyringLabel(const KeyringAccount& account);
