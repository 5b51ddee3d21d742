// The bot through Debian's web servers, each a reverse proxy in front of the
// local game world: every request must be one these servers accept.

#include <gtest/gtest.h>

#include "interop/game_flow.h"
#include "interop/interop_fixture.h"
#include "net/server_address.h"

namespace {

class ThroughWebServerTest : public InteropTest,
                             public ::testing::WithParamInterface<WebServerKind> {};

TEST_P(ThroughWebServerTest, FlowReadsWhatTheWorldServesDirectly) {
    if (!Installed(GetParam())) GTEST_SKIP() << WebServerName(GetParam()) << " is not installed";
    context_.server.address = {"127.0.0.1", WorldPort()};
    const std::string direct = ReadThroughFlow(context_, kUserName, kPassword);
    ASSERT_NE(direct.find("field id="), std::string::npos) << direct;

    WebServerProcess proxy(GetParam(), WorldPort());
    context_.server.address = {"127.0.0.1", proxy.port()};
    EXPECT_EQ(ReadThroughFlow(context_, kUserName, kPassword), direct) << proxy.ErrorLog();
    // Every request passed on: none was refused on the way.
    EXPECT_EQ(WorldRequestLog(WorldLog()).find(" 400\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Servers, ThroughWebServerTest,
                         ::testing::Values(WebServerKind::Apache, WebServerKind::Nginx,
                                           WebServerKind::Lighttpd),
                         KindName);
}  // namespace
