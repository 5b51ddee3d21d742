// The bot through real proxies started for the test: tinyproxy (HTTP, with
// CONNECT for HTTPS, with and without a password) and Dante (SOCKS5), chosen
// by the Proxy: entry or the environment.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>

#include "interop/game_flow.h"
#include "interop/interop_fixture.h"
#include "net/game_client.h"
#include "net/login_exchange.h"
#include "net/transport_error.h"
#include "support/free_port.h"
#include "support/proxy_process.h"
#include "support/test_certificates.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

/// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        const char* old = getenv(name);
        hadOld_ = old != nullptr;
        if (old) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (hadOld_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool hadOld_ = false;
};

ProxySetting Given(const std::string& url) { return {ProxySetting::Kind::Given, url}; }

std::string ProxyErrorText(const std::function<void()>& call) {
    try {
        call();
    } catch (const ProxyError& error) {
        return error.what();
    } catch (const std::exception& error) {
        return std::string("not a proxy error: ") + error.what();
    }
    return "no error";
}

class ProxyTest : public InteropTest {
protected:
    void SetUp() override {
        InteropTest::SetUp();
        context_.server.address = {"127.0.0.1", WorldPort()};
        direct_ = ReadThroughFlow(context_, kUserName, kPassword);
        context_ = RequestContext();
        SetLimits(5000, 5000);
        context_.server.address = {"127.0.0.1", WorldPort()};
    }

    std::string direct_;
};

TEST_F(ProxyTest, FlowThroughEachKindOfProxyReadsWhatTheWorldServesDirectly) {
    struct Case {
        ProxyKind kind;
        std::string scheme;
    };
    for (const Case& c : {Case{ProxyKind::Http, "http"}, Case{ProxyKind::Socks5, "socks5"},
                          Case{ProxyKind::Socks5, "socks5h"}}) {
        SCOPED_TRACE(c.scheme);
        if (ProxyBinary(c.kind).empty()) continue;
        ProxyProcess proxy(c.kind);
        context_ = RequestContext();
        SetLimits(5000, 5000);
        context_.server.address = {"127.0.0.1", WorldPort()};
        context_.server.proxy = Given(c.scheme + "://127.0.0.1:" + std::to_string(proxy.port()));
        EXPECT_EQ(ReadThroughFlow(context_, kUserName, kPassword), direct_) << proxy.Log();
        EXPECT_THAT(proxy.Log(), HasSubstr(std::to_string(WorldPort())));
    }
}

TEST_F(ProxyTest, HttpsWorldGoesThroughTheProxysTunnel) {
    if (ProxyBinary(ProxyKind::Http).empty()) GTEST_SKIP() << "tinyproxy is not installed";
    const TestCertificates certificates = MakeTestCertificates();
    ScopedVariable trust("SSL_CERT_FILE", certificates.caFile);
    GameWorldProcess https(
        GameWorldFile("small.json"),
        {"--frozen", "--tls-cert", certificates.certFile, "--tls-key", certificates.keyFile});
    ProxyProcess proxy(ProxyKind::Http);
    ScopedVariable variable("https_proxy", "http://127.0.0.1:" + std::to_string(proxy.port()));
    context_.server.address = {"localhost", https.port(), true};
    EXPECT_EQ(ReadThroughFlow(context_, kUserName, kPassword), direct_);
    EXPECT_THAT(proxy.Log(), HasSubstr("CONNECT"));
    RemoveTestCertificates(certificates);
}

TEST_F(ProxyTest, EnvironmentIsFollowedUnlessTheEntrySaysNone) {
    // The variable names a port where nothing listens: using it fails.
    const std::string dead = "http://127.0.0.1:" + std::to_string(FreeLoopbackPort());
    ScopedVariable variable("http_proxy", dead);
    EXPECT_THAT(ProxyErrorText([this] { FetchLoginFormFields(context_); }),
                HasSubstr("named by the http_proxy environment variable"));
    context_.server.proxy = {ProxySetting::Kind::Direct, ""};
    EXPECT_FALSE(FetchLoginFormFields(context_).empty());
    ScopedVariable bypass("no_proxy", "127.0.0.1");
    context_.server.proxy = {};
    EXPECT_FALSE(FetchLoginFormFields(context_).empty());
}

TEST_F(ProxyTest, ProxyAskingForAPasswordGetsItsOwnMessageAndTheGivenOneWorks) {
    if (ProxyBinary(ProxyKind::HttpWithPassword).empty())
        GTEST_SKIP() << "tinyproxy is not installed";
    ProxyProcess proxy(ProxyKind::HttpWithPassword);
    const std::string where = "127.0.0.1:" + std::to_string(proxy.port());
    context_.server.proxy = Given("http://" + where);
    EXPECT_EQ(ProxyErrorText([this] { FetchLoginFormFields(context_); }),
              "Could not reach the game server through the proxy " + where +
                  " named by the Proxy: entry of config.ini: the proxy asks for a user name and "
                  "password; give them in the Proxy: entry as scheme://user:password@host:port.");
    context_.server.proxy = Given(std::string("http://") + ProxyProcess::kUser + ":" +
                                  ProxyProcess::kPassword + "@" + where);
    EXPECT_EQ(ReadThroughFlow(context_, kUserName, kPassword), direct_);

    // A wrong password, told apart on the tunnel an HTTPS world needs.
    const TestCertificates certificates = MakeTestCertificates();
    ScopedVariable trust("SSL_CERT_FILE", certificates.caFile);
    GameWorldProcess https(
        GameWorldFile("small.json"),
        {"--frozen", "--tls-cert", certificates.certFile, "--tls-key", certificates.keyFile});
    context_.server.address = {"localhost", https.port(), true};
    context_.server.proxy = Given(std::string("http://") + ProxyProcess::kUser + ":wr0ng@" + where);
    const std::string refused = ProxyErrorText([this] { FetchLoginFormFields(context_); });
    EXPECT_THAT(refused, HasSubstr("asks for a user name and password"));
    EXPECT_THAT(refused, Not(HasSubstr("wr0ng")));
    RemoveTestCertificates(certificates);
}

TEST_F(ProxyTest, ProxyThatCannotReachTheWorldOrCannotBeReachedSaysSo) {
    const uint16_t closed = FreeLoopbackPort();
    context_.server.proxy = Given("socks5://127.0.0.1:" + std::to_string(closed));
    EXPECT_EQ(
        ProxyErrorText([this] { FetchLoginFormFields(context_); }),
        "Could not reach the game server through the proxy 127.0.0.1:" + std::to_string(closed) +
            " named by the Proxy: entry of config.ini: the proxy could not be reached: "
            "Connection refused.");
    if (ProxyBinary(ProxyKind::Socks5).empty()) return;
    ProxyProcess proxy(ProxyKind::Socks5);
    context_.server.proxy = Given("socks5://127.0.0.1:" + std::to_string(proxy.port()));
    context_.server.address = {"127.0.0.1", FreeLoopbackPort()};
    EXPECT_THAT(ProxyErrorText([this] { FetchLoginFormFields(context_); }),
                HasSubstr("named by the Proxy: entry of config.ini"));
}
}  // namespace
