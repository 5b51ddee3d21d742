/*
 * Words a keyring entry's server name and label; entries stored under another server name are no
 * longer found.
 */
#include "keyring/password_keyring.h"

std::string KeyringServerName(const ServerAddress& address) {
    return std::string(address.tls ? "https://" : "http://") + HostHeaderValue(address);
}

std::string KeyringLabel(const KeyringAccount& account) {
    return "Quorvel Bot: " + account.user + " on " + account.server;
}
