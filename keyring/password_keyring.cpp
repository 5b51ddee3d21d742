#include "keyring/password_keyring.h"

#include "keyring/secret_service_keyring.h"

namespace {
PasswordKeyring* g_installed = nullptr;
}  // namespace

std::string KeyringServerName(const ServerAddress& address) {
    return std::string(address.tls ? "https://" : "http://") + HostHeaderValue(address);
}

std::string KeyringLabel(const KeyringAccount& account) {
    return "Quorvel Bot: " + account.user + " on " + account.server;
}

PasswordKeyring& GetPasswordKeyring() {
    static SecretServiceKeyring desktop;
    return g_installed ? *g_installed : desktop;
}

void SetPasswordKeyring(PasswordKeyring* keyring) { g_installed = keyring; }
