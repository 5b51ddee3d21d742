#pragma once
// A keyring in memory for the GUI tests, so no test reaches the desktop's.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "keyring/password_keyring.h"

class FakeKeyring : public PasswordKeyring {
public:
    void CheckAvailable(const CancelToken& cancel) override;
    std::optional<std::string> Lookup(const KeyringAccount& account,
                                      const CancelToken& cancel) override;
    void Store(const KeyringAccount& account, const std::string& password,
               const CancelToken& cancel) override;
    void Remove(const KeyringAccount& account, const CancelToken& cancel) override;

    using Key = std::pair<std::string, std::string>;  ///< server, user
    std::map<Key, std::string> passwords;
    /// Not empty: every call fails with this reason.
    std::string unavailable;
    /// Calls fail with this reason from the next Store on (a keyring locked meanwhile).
    std::string storeFails;
    /// Every call waits until it is cancelled, as a keyring whose prompt nobody answers.
    bool hangs = false;
    /// "check", "lookup alice", "store alice", "remove alice", in order.
    std::vector<std::string> calls;

private:
    void Enter(const std::string& call, const CancelToken& cancel);
};

/// The keyring the GUI tests have unless a test brings its own: unusable.
extern const char* const NoKeyringReason;
PasswordKeyring& NoKeyring();
