#pragma once
// The freedesktop Secret Service (GNOME Keyring, KWallet, KeePassXC) through libsecret.

#include "keyring/password_keyring.h"

/// Opens the service anew for every call, so a keyring that starts, stops or
/// is unlocked meanwhile is seen as it is now.
class SecretServiceKeyring : public PasswordKeyring {
public:
    /// Without a desktop message bus no keyring can answer.
    void CheckWithoutWaiting() const override;
    void CheckAvailable(const CancelToken& cancel) override;
    std::optional<std::string> Lookup(const KeyringAccount& account,
                                      const CancelToken& cancel) override;
    void Store(const KeyringAccount& account, const std::string& password,
               const CancelToken& cancel) override;
    void Remove(const KeyringAccount& account, const CancelToken& cancel) override;
};

/// The name of the entries' schema, which keeps them apart from other programs'.
extern const char* const PasswordSchemaName;
