/*
 * Keeps passwords in a map and acts as a keyring that waits, fails or gets cancelled as a test
 * asks. CheckAvailable, Lookup, Store and Remove go through Enter, which records the call, waits
 * while Hold is in force and then throws or returns; only after that is the map touched. One mutex
 * guards the state, and the methods a test calls directly take it without passing through Enter.
 */
#include "gui/fake_keyring.h"

// Takes no lock itself: the caller must hold the mutex.
void FakeKeyring::ThrowIfFailing() const {
    if (failure_) throw KeyringUnavailable(failure_->problem, failure_->reason);
}

void FakeKeyring::Enter(const std::string& call, const CancelToken& cancel) {
    std::shared_ptr<Shared> shared = shared_;
    // The listener owns a share of the mutex and condition, so it can still run after the keyring
    // is gone. It locks before notifying so that the wake-up cannot fall between the test inside
    // wait and the sleep.
    const CancelToken::Listener listener = cancel.OnCancel([shared] {
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->changed.notify_all();
    });
    std::unique_lock<std::mutex> lock(shared->mutex);
    calls_.push_back(call);
    ++held_;
    shared->changed.notify_all();
    shared->changed.wait(lock, [&] { return !holding_ || cancel.IsCancelled(); });
    // Counted down before either throw, so held_ is right on every way out. A cancelled call
    // reports the cancel even when a failure is set.
    --held_;
    cancel.ThrowIfCancelled();
    ThrowIfFailing();
}

void FakeKeyring::CheckWithoutWaiting() const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    // Only a keyring that cannot run at all is told without asking.
    if (failure_ && failure_->problem == KeyringProblem::NotRunning) ThrowIfFailing();
}

void FakeKeyring::CheckAvailable(const CancelToken& cancel) { Enter("check", cancel); }

std::optional<std::string> FakeKeyring::Lookup(const KeyringAccount& account,
                                               const CancelToken& cancel) {
    Enter("lookup " + account.user, cancel);
    std::lock_guard<std::mutex> lock(shared_->mutex);
    auto found = passwords_.find({account.server, account.user});
    if (found == passwords_.end()) return std::nullopt;
    return found->second;
}

void FakeKeyring::Store(const KeyringAccount& account, const std::string& password,
                        const CancelToken& cancel) {
    {
        // The block frees the mutex before Enter locks it again. The failure set here makes Enter
        // throw, so this password is not stored.
        std::lock_guard<std::mutex> lock(shared_->mutex);
        if (storeFailure_) failure_ = storeFailure_;
    }
    Enter("store " + account.user, cancel);
    std::lock_guard<std::mutex> lock(shared_->mutex);
    passwords_[{account.server, account.user}] = password;
}

void FakeKeyring::Remove(const KeyringAccount& account, const CancelToken& cancel) {
    Enter("remove " + account.user, cancel);
    std::lock_guard<std::mutex> lock(shared_->mutex);
    passwords_.erase({account.server, account.user});
}

void FakeKeyring::Put(const Key& key, const std::string& password) {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    passwords_[key] = password;
}

std::optional<std::string> FakeKeyring::Stored(const Key& key) const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    auto found = passwords_.find(key);
    if (found == passwords_.end()) return std::nullopt;
    return found->second;
}

std::vector<FakeKeyring::Key> FakeKeyring::Keys() const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    std::vector<Key> keys;
    for (const auto& [key, password] : passwords_) keys.push_back(key);
    return keys;
}

std::vector<std::string> FakeKeyring::Calls() const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return calls_;
}

void FakeKeyring::SetUnavailable(std::optional<KeyringProblem> problem, const std::string& reason) {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    failure_.reset();
    if (problem) failure_ = Failure{*problem, reason};
}

void FakeKeyring::FailFromNextStore(KeyringProblem problem, const std::string& reason) {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    storeFailure_ = Failure{problem, reason};
}

void FakeKeyring::Hold() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    holding_ = true;
}

void FakeKeyring::Release() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    holding_ = false;
    shared_->changed.notify_all();
}

int FakeKeyring::Held() const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    // After Release the woken calls may not have counted themselves out yet, so the answer is 0
    // rather than held_.
    return holding_ ? held_ : 0;
}

PasswordKeyring& NoKeyring() {
    static FakeKeyring* none = [] {
        // Not deleted on purpose of lifetime: no destructor runs at exit while a worker might
        // still use the reference.
        auto* keyring = new FakeKeyring;
        keyring->SetUnavailable(KeyringProblem::NotRunning,
                                "the tests keep away from the desktop keyring.");
        return keyring;
    }();
    return *none;
}
