#pragma once
// A keyring in memory for the GUI tests, so no test reaches the desktop's.
// Its calls run on the program's worker threads; the test reads and sets it
// from the GUI thread, so everything goes through a lock.

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "keyring/password_keyring.h"

class FakeKeyring : public PasswordKeyring {
public:
    using Key = std::pair<std::string, std::string>;  ///< server, user

    void CheckWithoutWaiting() const override;
    void CheckAvailable(const CancelToken& cancel) override;
    std::optional<std::string> Lookup(const KeyringAccount& account,
                                      const CancelToken& cancel) override;
    void Store(const KeyringAccount& account, const std::string& password,
               const CancelToken& cancel) override;
    void Remove(const KeyringAccount& account, const CancelToken& cancel) override;

    void Put(const Key& key, const std::string& password);
    /// The password stored for the key, if any.
    std::optional<std::string> Stored(const Key& key) const;
    /// Every key with a password.
    std::vector<Key> Keys() const;
    /// "check", "lookup alice", "store alice", "remove alice", in order.
    std::vector<std::string> Calls() const;

    /// Every call fails as this keyring would; nullopt: none does.
    void SetUnavailable(std::optional<KeyringProblem> problem, const std::string& reason = "");
    /// From the next Store on, calls fail this way (a keyring locked meanwhile).
    void FailFromNextStore(KeyringProblem problem, const std::string& reason);
    /// Calls wait from now on until Release or their cancel, as a keyring whose
    /// prompt nobody has answered yet.
    void Hold();
    void Release();
    /// How many calls wait in Hold now.
    int Held() const;

private:
    struct Failure {
        KeyringProblem problem;
        std::string reason;
    };
    void Enter(const std::string& call, const CancelToken& cancel);
    void ThrowIfFailing() const;

    // Shared with the cancel listeners, which may run a moment after a call left.
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::map<Key, std::string> passwords_;
    std::vector<std::string> calls_;
    std::optional<Failure> failure_;
    std::optional<Failure> storeFailure_;
    bool holding_ = false;
    int held_ = 0;
};

/// The keyring the GUI tests have unless a test brings its own: none runs.
PasswordKeyring& NoKeyring();
