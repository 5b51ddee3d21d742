#include "gui/fake_keyring.h"

#include <poll.h>

#include "net/transport_error.h"

const char* const NoKeyringReason = "the tests keep away from the desktop keyring.";

void FakeKeyring::Enter(const std::string& call, const CancelToken& cancel) {
    calls.push_back(call);
    if (hangs) {
        pollfd wake = {cancel.WakeHandle(), POLLIN, 0};
        while (!cancel.IsCancelled()) poll(&wake, 1, 50);
    }
    cancel.ThrowIfCancelled();
    if (!unavailable.empty()) throw KeyringUnavailable(unavailable);
}

void FakeKeyring::CheckAvailable(const CancelToken& cancel) { Enter("check", cancel); }

std::optional<std::string> FakeKeyring::Lookup(const KeyringAccount& account,
                                               const CancelToken& cancel) {
    Enter("lookup " + account.user, cancel);
    auto found = passwords.find({account.server, account.user});
    if (found == passwords.end()) return std::nullopt;
    return found->second;
}

void FakeKeyring::Store(const KeyringAccount& account, const std::string& password,
                        const CancelToken& cancel) {
    Enter("store " + account.user, cancel);
    if (!storeFails.empty()) unavailable = storeFails;
    if (!unavailable.empty()) throw KeyringUnavailable(unavailable);
    passwords[{account.server, account.user}] = password;
}

void FakeKeyring::Remove(const KeyringAccount& account, const CancelToken& cancel) {
    Enter("remove " + account.user, cancel);
    passwords.erase({account.server, account.user});
}

PasswordKeyring& NoKeyring() {
    static FakeKeyring* none = [] {
        auto* keyring = new FakeKeyring;
        keyring->unavailable = NoKeyringReason;
        return keyring;
    }();
    return *none;
}
