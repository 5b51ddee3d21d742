// The flows against the local game world: a whole session from the login to
// each section, and the parallel read giving what one connection gives.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>

#include "net/connection_pool.h"
#include "session/failure_mapping.h"
#include "session/flows.h"
#include "session_fixture.h"
#include "support/game_world_process.h"
#include "support/test_certificates.h"

namespace {

class WorldFlowsTest : public SessionTest {
protected:
    // Runs before each test, so each starts with its own world and address. When the game world
    // binary cannot be executed, the skip leaves here and the test body does not run.
    void SetUp() override {
        if (access(GameWorldBinary().c_str(), X_OK) != 0)
            GTEST_SKIP() << "no local game world in this build";
        world_ = std::make_unique<GameWorldProcess>(GameWorldFile("small.json"),
                                                    std::vector<std::string>{"--frozen"});
        context_.server.address = {"127.0.0.1", world_->port()};
    }

    // Logs in at whatever address context_ holds at that moment, so tests that switch worlds set
    // it first. It uses EXPECT because a gtest ASSERT cannot return from a function that gives
    // back a value; after a failed login the caller still gets a result.
    LoginResult LogIn() {
        auto login = RunLoginFlow(context_, "alice", "s3cret pass&word", Account(), progress_);
        EXPECT_TRUE(login.Succeeded()) << login.failure.detail;
        return login.value;
    }

    // Stays null until SetUp has found the binary, hence a pointer.
    std::unique_ptr<GameWorldProcess> world_;
};

TEST_F(WorldFlowsTest, LoginSelectAndEverySection) {
    const LoginResult session = LogIn();
    // Stops the test before villages 0 and 1 are indexed below.
    ASSERT_EQ(session.account.villages.size(), 2u);
    EXPECT_EQ(session.account.villages[0].name, "Alicetown");

    auto selected =
        RunSelectVillageFlow(context_, session.sessionCookie, session.account, 1, progress_);
    EXPECT_TRUE(selected.Succeeded()) << selected.failure.detail;

    // The same index 1 that was just selected, so the name in the answer can be compared with the
    // account's.
    const Village& village = session.account.villages[1];
    auto resources = RunResourcesFlow(context_, session.sessionCookie, village, progress_);
    ASSERT_TRUE(resources.Succeeded()) << resources.failure.detail;
    EXPECT_EQ(resources.value.name, village.name);
    EXPECT_EQ(resources.value.fields.size(), 18u);
    EXPECT_EQ(resources.value.stocks[1].amount, "4000");
    // Both flows have the same signature, which lets one loop call them through function pointers.
    // Unlike the resources flow they are called without a progress argument.
    for (auto run : {&RunBuildingsFlow, &RunUnitsFlow}) {
        auto stocks = run(context_, session.sessionCookie, village);
        ASSERT_TRUE(stocks.Succeeded()) << stocks.failure.detail;
        EXPECT_EQ(stocks.value.stocks[1].amount, "4000");
    }
}

TEST_F(WorldFlowsTest, EveryConnectionCountReadsTheSameFields) {
    const LoginResult session = LogIn();
    // A single connection gives the reading that the parallel ones are measured against.
    context_.server.connections = 1;
    auto one = RunResourcesFlow(context_, session.sessionCookie, Village(), progress_);
    ASSERT_TRUE(one.Succeeded()) << one.failure.detail;
    for (int connections : {3, 6, 8}) {
        context_.server.connections = connections;
        auto many = RunResourcesFlow(context_, session.sessionCookie, Village(), progress_);
        ASSERT_TRUE(many.Succeeded()) << many.failure.detail;
        // Equal sizes are required before indexing. The fields are then compared by position, so
        // parallel pages must also end up in the same order, whichever answer came first.
        ASSERT_EQ(many.value.fields.size(), one.value.fields.size());
        for (size_t i = 0; i < one.value.fields.size(); ++i) {
            EXPECT_EQ(many.value.fields[i].fieldQuery, one.value.fields[i].fieldQuery);
            EXPECT_EQ(many.value.fields[i].upgradeCost, one.value.fields[i].upgradeCost);
            EXPECT_EQ(many.value.fields[i].upgradeTime, one.value.fields[i].upgradeTime);
        }
    }
}

TEST_F(WorldFlowsTest, WholeSessionReusesThePoolsConnections) {
    for (const char* mode : {"--keep-alive", "--chunked"}) {
        SCOPED_TRACE(mode);
        GameWorldProcess world(GameWorldFile("small.json"), {"--frozen", mode});
        // A fresh context for each mode, so the pool's count of opened connections does not
        // include those of the pass before.
        context_ = RequestContext();
        context_.server.address = {"127.0.0.1", world.port()};
        // One connection at a time: login, profile, switch and every page share it.
        context_.server.connections = 1;
        const LoginResult session = LogIn();
        auto selected =
            RunSelectVillageFlow(context_, session.sessionCookie, session.account, 1, progress_);
        ASSERT_TRUE(selected.Succeeded()) << selected.failure.detail;
        auto resources = RunResourcesFlow(context_, session.sessionCookie, Village(), progress_);
        ASSERT_TRUE(resources.Succeeded()) << resources.failure.detail;
        EXPECT_EQ(resources.value.fields.size(), 18u);
        // Login, switch and all pages went through the one connection, so the world's answers in
        // both modes must leave it usable for the next request.
        EXPECT_EQ(context_.pool->ConnectionsOpened(), 1u);
        // Six at a time: never more connections than that, however many pages.
        context_.server.connections = 6;
        resources = RunResourcesFlow(context_, session.sessionCookie, Village(), progress_);
        ASSERT_TRUE(resources.Succeeded()) << resources.failure.detail;
        EXPECT_LE(context_.pool->ConnectionsOpened(), 6u);
    }
}

TEST_F(WorldFlowsTest, WorldListeningOnIpv6IsReachedByItsBracketedAddress) {
    const TestCertificates certificates = MakeTestCertificates();
    // getenv returns a pointer into the environment that setenv may invalidate, so the value is
    // copied first. Afterwards oldTrust serves only to tell whether the variable was set.
    const char* oldTrust = getenv("SSL_CERT_FILE");
    const std::string previousTrust = oldTrust ? oldTrust : "";
    // Makes the test's own authority the trusted one for the https pass; the last argument
    // replaces an existing value.
    setenv("SSL_CERT_FILE", certificates.caFile.c_str(), 1);
    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "https" : "http");
        std::vector<std::string> options = {"--frozen", "--bind", "::1"};
        if (tls)
            options.insert(options.end(), {"--tls-cert", certificates.certFile, "--tls-key",
                                           certificates.keyFile});
        GameWorldProcess world(GameWorldFile("small.json"), options);
        ServerAddress address;
        ASSERT_TRUE(ParseServerAddress(
            std::string(tls ? "https" : "http") + "://[::1]:" + std::to_string(world.port()),
            address));
        // Starts without anything kept from the http pass before the https world is contacted.
        context_ = RequestContext();
        context_.server.address = address;
        const LoginResult session = LogIn();
        EXPECT_EQ(session.account.villages.size(), 2u);
    }
    // A variable that was absent is removed again, since an empty value is not the same as no
    // value.
    if (oldTrust)
        setenv("SSL_CERT_FILE", previousTrust.c_str(), 1);
    else
        unsetenv("SSL_CERT_FILE");
    RemoveTestCertificates(certificates);
}

TEST_F(WorldFlowsTest, StoppedWorldIsAConnectionFailure) {
    const LoginResult session = LogIn();
    // Stopped after the login, so the session is valid and the failure comes from the resources
    // flow alone.
    world_->Stop();
    auto result = RunResourcesFlow(context_, session.sessionCookie, Village(), progress_);
    EXPECT_EQ(result.failure.kind, FailureKind::Connection);
}

TEST_F(WorldFlowsTest, HttpsWorldGivesWhatPlainHttpGivesOverParallelConnections) {
    const LoginResult plain = LogIn();
    auto direct = RunResourcesFlow(context_, plain.sessionCookie, Village(), progress_);
    ASSERT_TRUE(direct.Succeeded()) << direct.failure.detail;

    const TestCertificates certificates = MakeTestCertificates();
    const char* oldTrust = getenv("SSL_CERT_FILE");
    const std::string previousTrust = oldTrust ? oldTrust : "";
    setenv("SSL_CERT_FILE", certificates.caFile.c_str(), 1);
    // Serves the same world file as the plain one, which is what makes the two readings
    // comparable.
    GameWorldProcess https(
        GameWorldFile("small.json"),
        {"--frozen", "--tls-cert", certificates.certFile, "--tls-key", certificates.keyFile});
    // The third value turns on TLS for this address.
    context_.server.address = {"localhost", https.port(), true};
    context_.server.connections = 6;
    const LoginResult session = LogIn();
    auto secure = RunResourcesFlow(context_, session.sessionCookie, Village(), progress_);
    // The environment is restored and the certificates are removed before the assertions below,
    // because a failing ASSERT leaves the test at once.
    if (oldTrust)
        setenv("SSL_CERT_FILE", previousTrust.c_str(), 1);
    else
        unsetenv("SSL_CERT_FILE");
    RemoveTestCertificates(certificates);

    ASSERT_TRUE(secure.Succeeded()) << secure.failure.detail;
    ASSERT_EQ(secure.value.fields.size(), direct.value.fields.size());
    for (size_t i = 0; i < direct.value.fields.size(); ++i) {
        EXPECT_EQ(secure.value.fields[i].fieldQuery, direct.value.fields[i].fieldQuery);
        EXPECT_EQ(secure.value.fields[i].upgradeCost, direct.value.fields[i].upgradeCost);
    }
    ASSERT_EQ(secure.value.stocks.size(), 4u);
    EXPECT_EQ(secure.value.stocks[1].amount, direct.value.stocks[1].amount);
}

TEST(FailureMapping, EveryExceptionBecomesATypedFailure) {
    struct Case {
        const char* name;
        std::function<void()> thrower;
        FailureKind kind;
    };
    // std::bad_alloc derives from std::exception and still needs its own kind, so it must not end
    // up with the general case that std::logic_error falls into. The thrown 7 has no exception
    // type at all and must be caught too.
    const Case cases[] = {
        {"Memory", [] { throw std::bad_alloc(); }, FailureKind::OutOfMemory},
        {"Cancel", [] { throw OperationCancelled(); }, FailureKind::Cancelled},
        {"TooLarge", [] { throw AnswerTooLarge("big"); }, FailureKind::AnswerTooLarge},
        {"Transport", [] { throw TransportError("down"); }, FailureKind::Connection},
        {"Proxy", [] { throw ProxyError("refused"); }, FailureKind::Proxy},
        {"LoginPage", [] { throw LoginPageError("form"); }, FailureKind::LoginPageUnreadable},
        {"Standard", [] { throw std::logic_error("odd"); }, FailureKind::Unexpected},
        {"Unknown", [] { throw 7; }, FailureKind::Unexpected},
    };
    for (const Case& c : cases) {
        // The value is written before the throw, so the check below proves that it is discarded.
        // The return is not reached in these cases but gives the lambda its result type.
        FlowResult<std::string> result = RunGuarded<std::string>([&](std::string& value) {
            value = "half done";
            c.thrower();
            return FlowFailure();
        });
        EXPECT_EQ(result.failure.kind, c.kind) << c.name;
        EXPECT_TRUE(result.value.empty()) << c.name << ": no half result is handed out";
    }
}

}  // namespace
