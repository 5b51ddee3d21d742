#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "game/records.h"
#include "net/game_client.h"
#include "net/login_exchange.h"
#include "net/server_address.h"
#include "net_fixture.h"
#include "support/scripted_server.h"

namespace {
const std::string kAnswer = "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nok\n";
const std::string kCookie = "sid=abc; path=/\r";

struct RequestCase {
    const char* name;
    std::function<std::string(const RequestContext&)> call;
    std::string expected;  // with HOST standing for the Host header value
};

void PrintTo(const RequestCase& c, std::ostream* out) { *out << c.name; }

Account AccountWithPlayerId(const std::string& playerId) {
    Account account;
    account.playerId = playerId;
    return account;
}

std::string Get(const std::string& path, const std::string& cookie) {
    return "GET " + path + " HTTP/1.1\nHost: HOST\nCookie: " + cookie + "\n\n";
}

const std::vector<std::string> kFields = {"a", "b", "user", "pw", "e", "f", "g"};

const RequestCase kRequests[] = {
    {"VillageOverview",
     [](const RequestContext& context) { return FetchVillageOverview(context, kCookie); },
     Get("/dorf3.php", kCookie)},
    {"PlayerProfile",
     [](const RequestContext& context) {
         return FetchPlayerProfile(context, kCookie, AccountWithPlayerId("42"));
     },
     Get("/spieler.php?uid=42", kCookie)},
    {"PlayerProfileWithoutId",
     [](const RequestContext& context) { return FetchPlayerProfile(context, kCookie, Account()); },
     Get("/spieler.php?uid=", kCookie)},
    {"BuildPage",
     [](const RequestContext& context) { return FetchBuildPage(context, kCookie, "id=7"); },
     Get("/build.php?id=7", kCookie)},
    {"BuildPageWithoutQuery",
     [](const RequestContext& context) { return FetchBuildPage(context, kCookie, ""); },
     Get("/build.php?", kCookie)},
    {"ResourcePage",
     [](const RequestContext& context) { return FetchResourcePage(context, kCookie); },
     Get("/dorf1.php", kCookie)},
    {"ResourcePageWithoutCookie",
     [](const RequestContext& context) { return FetchResourcePage(context, ""); },
     Get("/dorf1.php", "")},
    {"SwitchVillage",
     [](const RequestContext& context) {
         return SwitchVillage(context, kCookie, "newdid=12&uid=3");
     },
     Get("/dorf1.php?newdid=12&uid=3", kCookie)},
    {"LoginForm",
     [](const RequestContext& context) {
         FetchLoginFormFields(context);
         return kAnswer;
     },
     "GET /dorf1.php HTTP/1.1\nHost: HOST\n\n"},
    {"LoginPost",
     [](const RequestContext& context) {
         return PostLogin(context, kFields, "Jo Doe&Co", "s3cret");
     },
     "POST /dorf1.php HTTP/1.1\nHost: HOST\nUser-Agent: Mozilla/4.0\nContent-Length: 38\n"
     "Content-Type: application/x-www-form-urlencoded\n\n"
     "a=&b=&user=Jo+Doe%26Co&pw=s3cret&e=&f=\n"},
};

class RequestBytesTest : public NetTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(RequestBytesTest, ServerReceivesExactlyTheseBytes) {
    ScratchDirectory scratch;
    ScriptedServer server({ServerAction::AnswerAndClose(kAnswer)});
    context_.server.address = server.Address();
    EXPECT_EQ(GetParam().call(context_), kAnswer);

    std::string expected = GetParam().expected;
    const std::string host = "localhost:" + std::to_string(server.Port());
    expected.replace(expected.find("HOST"), 4, host);
    EXPECT_EQ(server.Received(0), expected);
    EXPECT_EQ(server.ConnectionCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Requests, RequestBytesTest, ::testing::ValuesIn(kRequests),
                         [](const ::testing::TestParamInfo<RequestCase>& info) {
                             return std::string(info.param.name);
                         });

using RequestTest = NetTest;

TEST_F(RequestTest, SwitchVillageWithoutQueryMakesNoConnection) {
    context_.server.address = Unreachable();  // any attempt to connect would throw
    EXPECT_EQ(SwitchVillage(context_, kCookie, ""), "error");
}

TEST_F(RequestTest, AnswerOfAClosingServerIsEveryLineUpToTheLastLineFeed) {
    const std::string page = "HTTP/1.1 200 OK\r\nSet-Cookie: x=1\r\n\r\n<html>\n</html>";
    ScriptedServer server({ServerAction::AnswerAndClose(page)});
    context_.server.address = server.Address();
    EXPECT_EQ(FetchVillageOverview(context_, kCookie),
              "HTTP/1.1 200 OK\r\nSet-Cookie: x=1\r\n\r\n<html>\n");
}

TEST(HostHeader, CarriesThePortOnlyWhenItIsNotEighty) {
    EXPECT_EQ(HostHeaderValue({"game.example", 80}), "game.example");
    EXPECT_EQ(HostHeaderValue({"game.example", 8080}), "game.example:8080");
}
}  // namespace
