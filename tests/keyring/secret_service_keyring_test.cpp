// The desktop keyring through a real secret service: GNOME Keyring on a
// private message bus, started and stopped by the tests.
#include "keyring/secret_service_keyring.h"

#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "keyring/secret_service_process.h"
#include "net/transport_error.h"

namespace {

// The label test spells out both strings, so a change here must be made there too.
const KeyringAccount kAlice{"http://game.example", "alice"};

/// The test bus's secret service with its collections, opened without our code.
class TestService {
public:
    // Loading the collections while opening lets the getter hand them out at once. A failed open
    // is recorded as a test failure but does not stop the test; service_ then stays null, so
    // callers check get() first.
    TestService() {
        GError* error = nullptr;
        service_ = secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr,
                                            SECRET_SERVICE_LOAD_COLLECTIONS, nullptr, &error);
        if (error) {
            ADD_FAILURE() << error->message;
            g_error_free(error);
        }
    }
    ~TestService() {
        if (service_) g_object_unref(service_);
    }
    SecretService* get() const { return service_; }

private:
    SecretService* service_ = nullptr;
};

/// The labels and schema names of every item on the test's keyring, read
/// without our code.
std::vector<std::pair<std::string, std::string>> StoredItems() {
    // Comes back empty when the service cannot be opened; the constructor has then recorded a
    // failure, so a test that expects no items still fails.
    std::vector<std::pair<std::string, std::string>> found;
    TestService service;
    if (!service.get()) return found;
    GList* collections = secret_service_get_collections(service.get());
    for (GList* c = collections; c; c = c->next) {
        auto* collection = static_cast<SecretCollection*>(c->data);
        // Opening the service loaded the collections but not their items, and the getter below
        // returns only what has been loaded.
        secret_collection_load_items_sync(collection, nullptr, nullptr);
        GList* items = secret_collection_get_items(collection);
        for (GList* i = items; i; i = i->next) {
            auto* item = static_cast<SecretItem*>(i->data);
            gchar* label = secret_item_get_label(item);
            gchar* schema = secret_item_get_schema_name(item);
            found.emplace_back(label ? label : "", schema ? schema : "");
            g_free(label);
            g_free(schema);
        }
        g_list_free_full(items, g_object_unref);
    }
    g_list_free_full(collections, g_object_unref);
    return found;
}

// The member order matters: desktop_ brings up the bus and a fresh daemon before keyring_ is
// built, and is destroyed after it. GoogleTest builds a new fixture for each test, so no entries
// carry over.
class SecretServiceKeyringTest : public testing::Test {
protected:
    SecretServiceProcess desktop_;
    SecretServiceKeyring keyring_;
    CancelToken cancel_;
};

TEST_F(SecretServiceKeyringTest, StoresReadsReplacesAndRemovesOnePassword) {
    keyring_.CheckAvailable(cancel_);
    EXPECT_EQ(keyring_.Lookup(kAlice, cancel_), std::nullopt);

    keyring_.Store(kAlice, "first secret", cancel_);
    EXPECT_EQ(keyring_.Lookup(kAlice, cancel_), "first secret");

    keyring_.Store(kAlice, "second secret", cancel_);
    EXPECT_EQ(keyring_.Lookup(kAlice, cancel_), "second secret");
    // Lookup alone could not tell a replaced entry from a second one, so the items are counted
    // through libsecret directly.
    EXPECT_EQ(StoredItems().size(), 1u) << "storing again replaces the entry";

    keyring_.Remove(kAlice, cancel_);
    EXPECT_EQ(keyring_.Lookup(kAlice, cancel_), std::nullopt);
    EXPECT_NO_THROW(keyring_.Remove(kAlice, cancel_)) << "nothing left to remove is no error";
    EXPECT_TRUE(StoredItems().empty());
}

TEST_F(SecretServiceKeyringTest, EntriesAreKeptApartByServerAndUser) {
    // bob shares the server with kAlice and aliceElsewhere shares the user name, so matching on
    // just one of the two would mix up the accounts.
    const KeyringAccount bob{kAlice.server, "bob"};
    const KeyringAccount aliceElsewhere{"https://game.example:8443", "alice"};
    keyring_.Store(kAlice, "alice's", cancel_);
    keyring_.Store(bob, "bob's", cancel_);
    keyring_.Store(aliceElsewhere, "alice's other", cancel_);

    EXPECT_EQ(keyring_.Lookup(kAlice, cancel_), "alice's");
    EXPECT_EQ(keyring_.Lookup(bob, cancel_), "bob's");
    EXPECT_EQ(keyring_.Lookup(aliceElsewhere, cancel_), "alice's other");
    // The start of a stored user name must not match.
    EXPECT_EQ(keyring_.Lookup({kAlice.server, "alic"}, cancel_), std::nullopt);

    keyring_.Remove(bob, cancel_);
    EXPECT_EQ(keyring_.Lookup(bob, cancel_), std::nullopt);
    EXPECT_EQ(keyring_.Lookup(kAlice, cancel_), "alice's");
}

TEST_F(SecretServiceKeyringTest, PasswordsComeBackByteForByte) {
    const std::string passwords[] = {"p@ss w;rd\tend", "Pässwörd ✓", "Password:x;", "a", ""};
    for (const std::string& password : passwords) {
        keyring_.Store(kAlice, password, cancel_);
        EXPECT_EQ(keyring_.Lookup(kAlice, cancel_), password);
    }
}

TEST_F(SecretServiceKeyringTest, EntryIsLabelledForThePlayerUnderTheProgramsSchema) {
    keyring_.Store(kAlice, "secret", cancel_);
    const auto items = StoredItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].first, "Quorvel Bot: alice on http://game.example");
    EXPECT_EQ(items[0].second, PasswordSchemaName);
}

TEST_F(SecretServiceKeyringTest, CancelledCallsStopAndChangeNothing) {
    keyring_.Store(kAlice, "kept", cancel_);
    // A separate token leaves cancel_ usable for the lookup that shows the entry was neither
    // replaced nor removed.
    CancelToken cancelled;
    cancelled.Cancel();
    EXPECT_THROW(keyring_.Store(kAlice, "not stored", cancelled), OperationCancelled);
    EXPECT_THROW(keyring_.Remove(kAlice, cancelled), OperationCancelled);
    EXPECT_THROW(keyring_.Lookup(kAlice, cancelled), OperationCancelled);
    EXPECT_EQ(keyring_.Lookup(kAlice, cancel_), "kept");
}

TEST_F(SecretServiceKeyringTest, LockedKeyringThatIsNotUnlockedIsUnavailable) {
    keyring_.Store(kAlice, "secret", cancel_);
    // Lock every collection; the test bus has no prompter, so no unlock prompt succeeds.
    {
        TestService service;
        ASSERT_NE(service.get(), nullptr);
        GList* collections = secret_service_get_collections(service.get());
        const gint locked =
            secret_service_lock_sync(service.get(), collections, nullptr, nullptr, nullptr);
        g_list_free_full(collections, g_object_unref);
        ASSERT_GE(locked, 1);
    }

    // The plus sign turns each lambda into a plain function pointer; otherwise the two would have
    // different types, and the braced list needs one.
    for (auto call : {+[](PasswordKeyring&k, const CancelToken&c) { k.Lookup(kAlice, c); },
                      +[](PasswordKeyring&k, const CancelToken&c) { k.Store(kAlice, "x", c); }}) {
        try {
            call(keyring_, cancel_);
            ADD_FAILURE() << "a locked keyring was used";
        } catch (const KeyringUnavailable& unavailable) {
            EXPECT_EQ(unavailable.Problem(), KeyringProblem::Locked);
            EXPECT_NE(std::string(unavailable.what()).find("locked"), std::string::npos)
                << unavailable.what();
            // "secret" is the stored password, which the message must not reveal. As a plain text
            // search, this also keeps phrases such as "secret service" out of the message.
            EXPECT_EQ(std::string(unavailable.what()).find("secret"), std::string::npos);
        }
    }
}

/// Every call ends in KeyringUnavailable: no keyring runs, for a reason that contains `reason`.
void ExpectNotRunning(PasswordKeyring& keyring, const std::string& reason) {
    CancelToken cancel;
    // The four calls share one keyring object, so a failed call must leave it able to report the
    // same problem again.
    const std::function<void()> calls[] = {
        [&] { keyring.CheckAvailable(cancel); },
        [&] { keyring.Lookup(kAlice, cancel); },
        [&] { keyring.Store(kAlice, "secret", cancel); },
        [&] { keyring.Remove(kAlice, cancel); },
    };
    for (const auto& call : calls) {
        try {
            call();
            ADD_FAILURE() << "the keyring answered";
        } catch (const KeyringUnavailable& unavailable) {
            EXPECT_EQ(unavailable.Problem(), KeyringProblem::NotRunning) << unavailable.what();
            // A missing bus and a missing service both give NotRunning; the text tells them apart.
            EXPECT_NE(std::string(unavailable.what()).find(reason), std::string::npos)
                << unavailable.what();
        }
    }
}

TEST(SecretServiceKeyringAbsent, BusWithoutAKeyringServiceIsUnavailable) {
    // Declared first, so that the private bus runs and its address is in the environment before
    // the keyring is asked. That bus has no activatable services, so asking cannot start one.
    SecretServiceProcess bus(SecretServiceProcess::With::BusOnly);
    SecretServiceKeyring keyring;
    ExpectNotRunning(keyring, "no keyring service");
    EXPECT_NO_THROW(keyring.CheckWithoutWaiting()) << "a bus is there: only asking tells";
}

/// The session bus as the environment announces it, put back afterwards.
class BusEnvironment {
public:
    BusEnvironment() {
        for (auto& [name, value] : saved_) {
            // Copied into a string because the pointer from getenv may not survive the later
            // setenv and unsetenv calls.
            const char* now = std::getenv(name);
            value = now ? std::optional<std::string>(now) : std::nullopt;
        }
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    ~BusEnvironment() {
        for (const auto& [name, value] : saved_) {
            // No value means the variable was not set at all, which differs from set but empty.
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }
    // With no address set, the bus library looks for a socket named "bus" in this folder.
    void SetRuntimeFolder(const std::string& folder) {
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    }

private:
    std::pair<const char*, std::optional<std::string>> saved_[2] = {
        {"DBUS_SESSION_BUS_ADDRESS", std::nullopt}, {"XDG_RUNTIME_DIR", std::nullopt}};
};

TEST(SecretServiceKeyringAbsent, SessionWithoutABusIsUnavailable) {
    // No bus named, and a runtime folder without a bus socket in it.
    BusEnvironment environment;
    const std::string runtime = testing::TempDir() + "/quorvel-no-bus";
    std::filesystem::create_directories(runtime);
    environment.SetRuntimeFolder(runtime);
    SecretServiceKeyring keyring;
    ExpectNotRunning(keyring, "no desktop message bus");
    try {
        // Unlike a bus without a service, a missing bus shows without a call, so the quick check
        // must throw too.
        keyring.CheckWithoutWaiting();
        ADD_FAILURE() << "a keyring without a bus was taken for usable";
    } catch (const KeyringUnavailable& unavailable) {
        EXPECT_EQ(unavailable.Problem(), KeyringProblem::NotRunning);
    }
}

TEST_F(SecretServiceKeyringTest, BusSocketInTheRuntimeFolderIsFoundWithoutAnAddress) {
    // The fixture has already started the daemon, so only this process loses the address. It is
    // put back before the fixture is torn down.
    BusEnvironment environment;
    environment.SetRuntimeFolder(SecretServiceProcess::BusFolder());
    keyring_.Store(kAlice, "found", cancel_);
    EXPECT_EQ(keyring_.Lookup(kAlice, cancel_), "found");
}

// In a process of its own: the bus library keeps the first session bus it reached.
TEST(SecretServiceKeyringAbsentDeathTest, BusThatIsGoneIsUnavailable) {
    // The threadsafe style starts the test program anew for the child, so no bus connection from
    // an earlier test carries over, as it would with a plain fork.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            const std::string gone = testing::TempDir() + "/quorvel-gone-bus";
            setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + gone).c_str(), 1);
            SecretServiceKeyring keyring;
            try {
                keyring.CheckAvailable(CancelToken());
            } catch (const KeyringUnavailable& unavailable) {
                std::cerr << unavailable.what();
                // Code 0 is reached only through the expected exception; a check that passes ends
                // in 1. The message printed above is what EXPECT_EXIT matches.
                std::exit(0);
            }
            std::exit(1);
        },
        testing::ExitedWithCode(0), "the desktop message bus cannot be reached");
}

TEST(SecretServiceKeyringAbsent, CancelEndsACallTheServiceNeverAnswers) {
    SecretServiceProcess silent(SecretServiceProcess::With::SilentService);
    SecretServiceKeyring keyring;
    CancelToken cancel;
    // Cancelling only after the call has reached the service makes sure a request is in flight,
    // without a guessed sleep.
    std::thread user([&] {
        silent.WaitForFirstCall();
        cancel.Cancel();
    });
    EXPECT_THROW(keyring.CheckAvailable(cancel), OperationCancelled);
    // The thread uses silent and cancel by reference, so it must end before they are destroyed.
    user.join();
}

}  // namespace
