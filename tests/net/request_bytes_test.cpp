/*
 * Checks the exact bytes the game client sends and what it does when a request cannot be built. A
 * table pairs calls with the request text they should produce; one parameterized test runs each
 * call against a scripted local server, puts that server's port into the expected text and
 * compares it with what arrived. The tests after the table cover refusal before connecting, where
 * a returned answer ends, and the Host header value.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "game/records.h"
#include "game/request_target.h"
#include "net/game_client.h"
#include "net/login_exchange.h"
#include "net/server_address.h"
#include "net_fixture.h"
#include "support/scripted_server.h"

namespace {
// Content-Length counts the three bytes of the body. Its LF matters: text after the last LF is
// dropped from a returned answer, so without it the comparison with kAnswer would fail.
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

/// The encodings the library decodes, offered with every request.
const std::string kEncodings = "Accept-Encoding: deflate, gzip, br, zstd\r\n";

/// The stored cookie keeps its header line's CR; on the wire the line ends in one CR LF.
std::string Get(const std::string& path, const std::string& cookieOnTheWire) {
    // An empty cookie still gives a header line, "Cookie:" with no space after the colon. The last
    // two CR LF pairs end that line and then the header block.
    return "GET " + path + " HTTP/1.1\r\nHost: HOST\r\n" + kEncodings +
           "Cookie:" + (cookieOnTheWire.empty() ? "" : " " + cookieOnTheWire) + "\r\n\r\n";
}

const std::string kCookieOnTheWire = "sid=abc; path=/";

// The third name carries the user name and the fourth the password. Only the first six are sent; g
// shows that a seventh stays out of the body.
const std::vector<std::string> kFields = {"a", "b", "user", "pw", "e", "f", "g"};

// Initialised in order of definition, so kEncodings and kCookieOnTheWire must stay above this
// table. The case names become test names: unique, and made of letters, digits or underscores.
const RequestCase kRequests[] = {
    {"VillageOverview",
     [](const RequestContext& context) { return FetchVillageOverview(context, kCookie); },
     Get("/dorf3.php", kCookieOnTheWire)},
    {"PlayerProfile",
     [](const RequestContext& context) {
         return FetchPlayerProfile(context, kCookie, AccountWithPlayerId("42"));
     },
     Get("/spieler.php?uid=42", kCookieOnTheWire)},
    {"PlayerProfileWithoutId",
     [](const RequestContext& context) { return FetchPlayerProfile(context, kCookie, Account()); },
     Get("/spieler.php?uid=", kCookieOnTheWire)},
    {"BuildPage",
     [](const RequestContext& context) { return FetchBuildPage(context, kCookie, "id=7"); },
     Get("/build.php?id=7", kCookieOnTheWire)},
    {"ResourcePage",
     [](const RequestContext& context) { return FetchResourcePage(context, kCookie); },
     Get("/dorf1.php", kCookieOnTheWire)},
    {"ResourcePageWithoutCookie",
     [](const RequestContext& context) { return FetchResourcePage(context, ""); },
     Get("/dorf1.php", "")},
    {"SwitchVillage",
     [](const RequestContext& context) {
         return SwitchVillage(context, kCookie, "newdid=12&uid=3");
     },
     Get("/dorf1.php?newdid=12&uid=3", kCookieOnTheWire)},
    {"LoginForm",
     [](const RequestContext& context) {
         // The result is dropped and kAnswer handed back to satisfy the shared comparison; this
         // case checks the request bytes alone.
         FetchLoginFormFields(context);
         return kAnswer;
     },
     "GET /dorf1.php HTTP/1.1\r\nHost: HOST\r\n" + kEncodings + "\r\n"},
    {"ResourcePageWithCookieWithoutCarriageReturn",
     [](const RequestContext& context) { return FetchResourcePage(context, kCookieOnTheWire); },
     Get("/dorf1.php", kCookieOnTheWire)},
    {"LoginPost",
     [](const RequestContext& context) {
         // The space becomes + and the & becomes %26, so the name cannot split the form. The body
         // is 3 + 3 + 17 + 10 + 3 + 2 = 38 bytes, the Content-Length expected below.
         return PostLogin(context, kFields, "Jo Doe&Co", "s3cret");
     },
     "POST /dorf1.php HTTP/1.1\r\nHost: HOST\r\n" + kEncodings +
         "User-Agent: Mozilla/4.0\r\nContent-Length: 38\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\n\r\n"
         "a=&b=&user=Jo+Doe%26Co&pw=s3cret&e=&f="},
};

class RequestBytesTest : public NetTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(RequestBytesTest, ServerReceivesExactlyTheseBytes) {
    ScratchDirectory scratch;
    ScriptedServer server({ServerAction::AnswerAndClose(kAnswer)});
    context_.server.address = server.Address();
    EXPECT_EQ(GetParam().call(context_), kAnswer);
    // The pool keeps the connection for the next request; letting it go closes
    // the connection, which is what the server waits for before it reports.
    context_.pool.reset();

    std::string expected = GetParam().expected;
    const std::string host = "localhost:" + std::to_string(server.Port());
    // The port is known only once the server runs. find is case-sensitive, so it passes over the
    // header name Host; an entry without HOST would make replace throw std::out_of_range.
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

TEST_F(RequestTest, PageLinksOfAnotherFormAreRefusedBeforeAnyConnection) {
    context_.server.address = Unreachable();  // any attempt to connect would throw otherwise
    // Inside a query or id, this text would end the request line early and start a second request
    // on the same connection.
    const std::string injected = " HTTP/1.1\r\nHost: elsewhere\r\n\r\nGET /build.php?a=1";
    EXPECT_THROW(FetchBuildPage(context_, kCookie, ""), UnsafeRequestPart);
    EXPECT_THROW(FetchBuildPage(context_, kCookie, "id=1" + injected), UnsafeRequestPart);
    EXPECT_THROW(SwitchVillage(context_, kCookie, "newdid=5" + injected), UnsafeRequestPart);
    EXPECT_THROW(FetchPlayerProfile(context_, kCookie, AccountWithPlayerId("7" + injected)),
                 UnsafeRequestPart);
}

TEST_F(RequestTest, AnswerOfAClosingServerIsEveryLineUpToTheLastLineFeed) {
    const std::string page = "HTTP/1.1 200 OK\r\nSet-Cookie: x=1\r\n\r\n<html>\n</html>";
    ScriptedServer server({ServerAction::AnswerAndClose(page)});
    context_.server.address = server.Address();
    EXPECT_EQ(FetchVillageOverview(context_, kCookie),
              "HTTP/1.1 200 OK\r\nSet-Cookie: x=1\r\n\r\n<html>\n");
}

TEST(HostHeader, CarriesThePortOnlyWhenItIsNotTheSchemesDefault) {
    // The third member selects TLS and with it the default port: 443 is written out without TLS
    // and left out with it.
    EXPECT_EQ(HostHeaderValue({"game.example", 80, false}), "game.example");
    EXPECT_EQ(HostHeaderValue({"game.example", 8080, false}), "game.example:8080");
    EXPECT_EQ(HostHeaderValue({"game.example", 443, false}), "game.example:443");
    EXPECT_EQ(HostHeaderValue({"game.example", 443, true}), "game.example");
    EXPECT_EQ(HostHeaderValue({"game.example", 80, true}), "game.example:80");
}
}  // namespace
