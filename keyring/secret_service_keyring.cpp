/*
 * Keeps passwords in the desktop's Secret Service through libsecret's blocking calls. Lookup,
 * Store and Remove share one path: link the token to a GCancellable, open the service on the
 * session bus, build the account's attributes and make the call with them. Store first unlocks the
 * default collection, while Lookup lets the search unlock what it matches. Failed calls go through
 * Fail, which throws OperationCancelled or KeyringUnavailable; a bus that cannot be reached is
 * reported by OpenService itself. Owned GLib objects sit in unique_ptrs, so these exceptions
 * release them.
 */
#include "keyring/secret_service_keyring.h"

#include <libsecret/secret.h>

#include <memory>

#include "base/cancel_token.h"
#include "base/translate.h"
#include "keyring/cancellable_link.h"
#include "keyring/session_bus.h"

// The name is stored with each entry and matched in searches, so changing it would hide the
// passwords saved before.
const char* const PasswordSchemaName = "org.quorvelbot.Password";

namespace {

SecretSchema MakePasswordSchema() {
    // Zeroing the whole struct matters: libsecret reads the attributes up to the first one without
    // a name.
    SecretSchema schema{};
    schema.name = PasswordSchemaName;
    schema.flags = SECRET_SCHEMA_NONE;
    schema.attributes[0] = {"server", SECRET_SCHEMA_ATTRIBUTE_STRING};
    schema.attributes[1] = {"user", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return schema;
}

const SecretSchema* PasswordSchema() {
    // A static keeps the schema's address valid for the whole run, and it is built once even when
    // several threads ask for it.
    static const SecretSchema schema = MakePasswordSchema();
    return &schema;
}

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, ObjectUnref>;

struct TableUnref {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
using Attributes = std::unique_ptr<GHashTable, TableUnref>;

struct ValueUnref {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using Value = std::unique_ptr<SecretValue, ValueUnref>;

/// Takes the error of a failed call: OperationCancelled once the token is
/// cancelled, else KeyringUnavailable with a reason the player can act on.
[[noreturn]] void Fail(GError* error, const CancelToken& cancel) {
    // Takes ownership before anything can throw, so every way out frees the error. A null error is
    // allowed, and unique_ptr then calls no deleter.
    std::unique_ptr<GError, decltype(&g_error_free)> owned(error, g_error_free);
    // Cancelling is tested first, because a call that was cut short may come back with some other
    // error, which would be shown to the player as a keyring fault.
    if (cancel.IsCancelled() || (error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)))
        throw OperationCancelled();
    if (error && (g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
                  g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER)))
        throw KeyringUnavailable(KeyringProblem::NotRunning,
                                 Tr("no keyring service answers on the desktop message bus."));
    if (error && g_error_matches(error, SECRET_ERROR, SECRET_ERROR_IS_LOCKED))
        throw KeyringUnavailable(KeyringProblem::Locked, Tr("the keyring is locked."));
    std::string text = error ? error->message : Tr("no reason was given");
    if (error && g_dbus_error_is_remote_error(error)) {
        // The remote error's name says nothing to a player; its message does.
        g_dbus_error_strip_remote_error(error);
        // Stripping shortens the message inside the error, so the text copied earlier still has
        // the remote name and must be taken again.
        text = error->message;
    }
    // TRANSLATORS: %s is the keyring's own words.
    throw KeyringUnavailable(KeyringProblem::Failed, Fill(Tr("the keyring answered: %s"), {text}));
}

/// Without a session bus announced, the bus library would start one of its own.
void RequireSessionBus() {
    const std::string busProblem = SessionBusProblem();
    if (!busProblem.empty()) throw KeyringUnavailable(KeyringProblem::NotRunning, busProblem);
}

/// The service on the session bus, with an open session for passing secrets.
GObjectPtr<SecretService> OpenService(GCancellable* cancellable, const CancelToken& cancel) {
    RequireSessionBus();
    GError* error = nullptr;
    GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, cancellable, &error));
    if (!bus) {
        // Only a cancel goes to Fail here. It would class most connection errors as Failed, while
        // an unreachable bus should read as NotRunning.
        if (cancel.IsCancelled()) Fail(error, cancel);
        const std::string text = error ? error->message : Tr("no reason was given");
        // This error never reaches Fail, so it is freed by hand, after its message has been copied
        // into text.
        if (error) g_error_free(error);
        throw KeyringUnavailable(KeyringProblem::NotRunning,
                                 // TRANSLATORS: %s is the message bus library's own words.
                                 Fill(Tr("the desktop message bus cannot be reached: %s"), {text}));
    }
    // A bus that goes away must not end the program, as the bus library would.
    g_dbus_connection_set_exit_on_close(bus.get(), FALSE);
    // The error is still null here, as GLib requires, since the bus call succeeded. The bus
    // reference is held until the service is open, so the setting made on the shared connection is
    // still in force.
    GObjectPtr<SecretService> service(secret_service_open_sync(
        SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, cancellable, &error));
    if (!service) Fail(error, cancel);
    return service;
}

Attributes AccountAttributes(const KeyringAccount& account) {
    // The names must match those in the schema, and the closing nullptr ends the argument list.
    // The table holds its own copies of the strings.
    return Attributes(secret_attributes_build(PasswordSchema(), "server", account.server.c_str(),
                                              "user", account.user.c_str(), nullptr));
}

/// Asks the player to unlock the default collection when it is locked.
void UnlockDefaultCollection(SecretService* service, GCancellable* cancellable,
                             const CancelToken& cancel) {
    GError* error = nullptr;
    GObjectPtr<SecretCollection> collection(secret_collection_for_alias_sync(
        service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, cancellable, &error));
    if (error) Fail(error, cancel);
    // A missing default collection is no error at this point; the store that follows decides what
    // comes of it.
    if (!collection || !secret_collection_get_locked(collection.get())) return;
    GList* objects = g_list_append(nullptr, collection.get());
    GList* unlocked = nullptr;
    const gint count = secret_service_unlock_sync(service, objects, cancellable, &unlocked, &error);
    // The first list only borrows the collection, so just its links are freed, while the unlocked
    // list owns a reference to each entry. Both go before the checks below, which may throw.
    g_list_free(objects);
    g_list_free_full(unlocked, g_object_unref);
    if (error) Fail(error, cancel);
    // An unlock can end without an error and still open nothing, which counts as locked.
    if (count == 0) throw KeyringUnavailable(KeyringProblem::Locked, Tr("the keyring is locked."));
}

}  // namespace

void SecretServiceKeyring::CheckWithoutWaiting() const { RequireSessionBus(); }

void SecretServiceKeyring::CheckAvailable(const CancelToken& cancel) {
    CancellableLink link(cancel);
    // The service is dropped at once: opening it is the whole test. No collection is unlocked, so
    // a locked keyring passes.
    OpenService(link.Get(), cancel);
}

std::optional<std::string> SecretServiceKeyring::Lookup(const KeyringAccount& account,
                                                        const CancelToken& cancel) {
    // Linked before the first blocking call, so a cancel also cuts short the opening of the
    // service.
    CancellableLink link(cancel);
    GObjectPtr<SecretService> service = OpenService(link.Get(), cancel);
    Attributes attributes = AccountAttributes(account);
    GError* error = nullptr;
    // Unlocking asks the player only when an entry of ours is locked.
    GList* items = secret_service_search_sync(
        service.get(), PasswordSchema(), attributes.get(),
        static_cast<SecretSearchFlags>(SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS),
        link.Get(), &error);
    // The list gets its owner before the error is looked at, so each return and throw below
    // releases the items.
    std::unique_ptr<GList, void (*)(GList*)> owned(
        items, [](GList* list) { g_list_free_full(list, g_object_unref); });
    if (error) Fail(error, cancel);
    if (!items) return std::nullopt;
    // Without SECRET_SEARCH_ALL the search gives at most one match, so the first item is the one
    // to read.
    auto* item = static_cast<SecretItem*>(items->data);
    // The search may return an item that stayed locked despite the unlock flag; its secret cannot
    // be read, which differs from having none stored.
    if (secret_item_get_locked(item))
        throw KeyringUnavailable(KeyringProblem::Locked, Tr("the keyring is locked."));
    Value value(secret_item_get_secret(item));
    if (!value) return std::nullopt;
    gsize length = 0;
    const gchar* bytes = secret_value_get(value.get(), &length);
    // The length is passed on, so a zero byte does not cut the password short. The string is a
    // copy, made before the value is released.
    return std::string(bytes, length);
}

void SecretServiceKeyring::Store(const KeyringAccount& account, const std::string& password,
                                 const CancelToken& cancel) {
    CancellableLink link(cancel);
    GObjectPtr<SecretService> service = OpenService(link.Get(), cancel);
    // Unlocking comes before the store so that a keyring left locked is reported as Locked, not as
    // some failure of the store.
    UnlockDefaultCollection(service.get(), link.Get(), cancel);
    Attributes attributes = AccountAttributes(account);
    Value value(
        secret_value_new(password.data(), static_cast<gssize>(password.size()), "text/plain"));
    GError* error = nullptr;
    const bool stored = secret_service_store_sync(
        service.get(), PasswordSchema(), attributes.get(), SECRET_COLLECTION_DEFAULT,
        KeyringLabel(account).c_str(), value.get(), link.Get(), &error);
    if (!stored) Fail(error, cancel);
}

void SecretServiceKeyring::Remove(const KeyringAccount& account, const CancelToken& cancel) {
    CancellableLink link(cancel);
    GObjectPtr<SecretService> service = OpenService(link.Get(), cancel);
    Attributes attributes = AccountAttributes(account);
    GError* error = nullptr;
    // False without an error: there was nothing to remove.
    if (!secret_service_clear_sync(service.get(), PasswordSchema(), attributes.get(), link.Get(),
                                   &error) &&
        error)
        Fail(error, cancel);
}
