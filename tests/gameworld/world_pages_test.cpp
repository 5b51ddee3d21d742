// The local game world, fetched through the bot's own client and read with the
// bot's own scanners, gives exactly the values of its world file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/profile_parser.h"
#include "game/resource_parser.h"
#include "gameworld/world_expectations.h"
#include "net/game_client.h"
#include "net/login_exchange.h"
#include "net/net_fixture.h"
#include "net/server_address.h"
#include "support/game_world_process.h"

namespace {

// What later requests of one login need: the cookie identifies the session, and the account
// supplies the villages whose links are looked up.
struct LoggedIn {
    std::string cookie;
    Account account;
};

/// Runs a frozen test world in one of the connection modes, with a scratch
/// directory for the login log.
class WorldPagesTest : public NetTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        NetTest::SetUp();
        // With the world's clock standing still, the stocks stay at the amounts in the world file
        // and can be compared exactly.
        std::vector<std::string> options = {"--frozen"};
        // The empty parameter stands for the default mode; passing it on would hand the server an
        // empty argument.
        if (!GetParam().empty()) options.push_back(GetParam());
        world_ = std::make_unique<GameWorldProcess>(GameWorldFile("small.json"), options);
        // The port is known only once the process has started, so the address is set afterwards
        // and anew for each test.
        context_.server.address = {"127.0.0.1", world_->port()};
        expected_ = ReadWorldJson(GameWorldFile("small.json"));
    }
    void TearDown() override {
        // Lets go of the world before the base fixture is torn down, the reverse of the order in
        // SetUp.
        world_.reset();
        NetTest::TearDown();
    }

    /// The whole login procedure: form, post, cookie, player id, profile.
    LoggedIn Login(const std::string& name, const std::string& password) {
        LoggedIn result;
        std::string answer = PostLogin(context_, FetchLoginFormFields(context_), name, password);
        result.cookie = ExtractSessionCookie(answer);
        // The id has to be in the account before the next step, because the profile request is
        // built from that account.
        ParsePlayerId(answer, result.account.playerId);
        ParseProfilePage(FetchPlayerProfile(context_, result.cookie, result.account),
                         result.account);
        return result;
    }

    /// Selects the village as the selection page does, then reads its pages.
    Village ReadVillage(LoggedIn& session, size_t index) {
        // The index refers to the villages in the session's account, so the session must come from
        // Login, which fills them from the profile page.
        std::string query =
            FindVillageLink(session.account, index, FetchVillageOverview(context_, session.cookie));
        // The server remembers the chosen village for the session, and the pages below do not name
        // it. The switch therefore has to come before the first of them is fetched.
        EXPECT_NE(SwitchVillage(context_, session.cookie, query), "error");
        Village village;
        std::string page = FetchResourcePage(context_, session.cookie);
        // The resource page comes first because it yields the field queries. Each query then opens
        // the build page whose details are added to the field at the same index.
        ParseResourceFields(village, page);
        for (size_t i = 0; i < village.fields.size(); ++i)
            ParseFieldDetails(
                village, FetchBuildPage(context_, session.cookie, village.fields[i].fieldQuery), i);
        // Reads the stocks from the page fetched earlier, so they need no further request.
        ParseResourceStocks(village, page);
        return village;
    }

    ScratchDirectory scratch_;
    std::unique_ptr<GameWorldProcess> world_;
    nlohmann::json expected_;
};

void ExpectSameProfile(const Account& got, const Account& want) {
    EXPECT_EQ(got.playerId, want.playerId);
    EXPECT_EQ(got.rank, want.rank);
    EXPECT_EQ(got.tribe, want.tribe);
    EXPECT_EQ(got.allianceName, want.allianceName);
    EXPECT_EQ(got.allianceId, want.allianceId);
    EXPECT_EQ(got.villageCount, want.villageCount);
    EXPECT_EQ(got.population, want.population);
    // A differing count leaves this function here, before the loop could index past the shorter
    // list; the calling test goes on.
    ASSERT_EQ(got.villages.size(), want.villages.size());
    for (size_t i = 0; i < want.villages.size(); ++i) {
        SCOPED_TRACE("village " + std::to_string(i));
        EXPECT_EQ(got.villages[i].name, want.villages[i].name);
        EXPECT_EQ(got.villages[i].isCapital, want.villages[i].isCapital);
        EXPECT_EQ(got.villages[i].population, want.villages[i].population);
        EXPECT_EQ(got.villages[i].coordinates, want.villages[i].coordinates);
    }
}

void ExpectSameResources(const Village& got, const Village& want) {
    EXPECT_EQ(got.cropProduction, want.cropProduction);
    // The sizes are fixed numbers, so a world file used with this helper must give every village 4
    // stocks and 18 fields. Name and population are left out because ExpectedResources does not
    // fill them.
    ASSERT_EQ(got.stocks.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE("stock " + std::to_string(i));
        EXPECT_EQ(got.stocks[i].name, want.stocks[i].name);
        EXPECT_EQ(got.stocks[i].production, want.stocks[i].production);
        EXPECT_EQ(got.stocks[i].amount, want.stocks[i].amount);
        EXPECT_EQ(got.stocks[i].capacity, want.stocks[i].capacity);
    }
    ASSERT_EQ(got.fields.size(), 18u);
    for (size_t i = 0; i < 18; ++i) {
        SCOPED_TRACE("field " + std::to_string(i + 1));
        EXPECT_EQ(got.fields[i].type, want.fields[i].type);
        EXPECT_EQ(got.fields[i].fieldQuery, want.fields[i].fieldQuery);
        EXPECT_EQ(got.fields[i].level, want.fields[i].level);
        EXPECT_EQ(got.fields[i].production, want.fields[i].production);
        EXPECT_EQ(got.fields[i].upgradeCost, want.fields[i].upgradeCost);
        EXPECT_EQ(got.fields[i].upgradeTime, want.fields[i].upgradeTime);
    }
}

TEST_P(WorldPagesTest, LoginFormOffersNameThirdAndPasswordFourth) {
    std::vector<std::string> fields = FetchLoginFormFields(context_);
    ASSERT_GT(fields.size(), 6u);  // the search box after the form adds more
    // Positions count from 0 here, so the third field is at index 2 and the fourth at index 3.
    EXPECT_EQ(fields[2], "name");
    EXPECT_EQ(fields[3], "password");
}

TEST_P(WorldPagesTest, LoginOutcomes) {
    struct Case {
        const char* name;
        const char* password;
        const char* result;  // "" for success
    } cases[] = {
        {"alice", "wrong", "password"},
        {"alice", "", "password"},
        {"nobody", "s3cret pass&word", "username"},
        {"ali ce&x=1", "whatever", "username"},
        {"alice", "s3cret pass&word", ""},  // blank and ampersand arrive decoded
        {"bob", "hunter2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.password);
        std::string answer =
            PostLogin(context_, FetchLoginFormFields(context_), c.name, c.password);
        // A refused login comes back as a single word for the part that was wrong. An unknown name
        // gives "username" even with a password that belongs to alice.
        if (*c.result) {
            EXPECT_EQ(answer, c.result);
            continue;
        }
        std::string cookie = ExtractSessionCookie(answer);
        // Finding "sid=" at position 0 checks that the cookie begins with its name. A line end
        // left inside would split the Cookie header of later requests.
        EXPECT_EQ(cookie.rfind("sid=", 0), 0u) << cookie;
        EXPECT_EQ(cookie.find_first_of("\r\n"), std::string::npos) << "no line end kept";
    }
}

TEST_P(WorldPagesTest, ProfilesMatchTheWorldFile) {
    const char* logins[][2] = {{"alice", "s3cret pass&word"}, {"bob", "hunter2"}};
    // The index serves twice, so the logins must stand in the order of the accounts in the world
    // file: alice at 0, bob at 1.
    for (size_t a = 0; a < 2; ++a) {
        SCOPED_TRACE(logins[a][0]);
        LoggedIn session = Login(logins[a][0], logins[a][1]);
        ExpectSameProfile(session.account, ExpectedProfile(expected_, a));
    }
}

TEST_P(WorldPagesTest, EveryVillageReadsAsInTheWorldFile) {
    LoggedIn session = Login("alice", "s3cret pass&word");
    for (size_t v = 0; v < session.account.villages.size(); ++v) {
        SCOPED_TRACE(session.account.villages[v].name);
        // Account 0 is alice. Every round switches the same session to another village, so this
        // also shows that nothing of the previous village remains in the pages.
        ExpectSameResources(ReadVillage(session, v), ExpectedResources(expected_, 0, v));
    }
}

TEST_P(WorldPagesTest, KnownValuesOfTheTestWorld) {
    // Written out by hand, so that a fault shared by the server and the
    // expectation helper cannot hide.
    LoggedIn session = Login("bob", "hunter2");
    EXPECT_EQ(session.account.playerId, "99");
    EXPECT_EQ(session.account.rank, "2051");
    EXPECT_EQ(session.account.allianceName, "-");
    // Bob has no alliance: the name is shown as a dash and the id stays empty.
    EXPECT_EQ(session.account.allianceId, "");
    ASSERT_EQ(session.account.villages.size(), 1u);
    EXPECT_EQ(session.account.villages[0].name, "Bobby's Hill");
    EXPECT_EQ(session.account.villages[0].coordinates, "(100|100)");

    // Replaces cookie and account together, so the requests below no longer act for bob.
    session = Login("alice", "s3cret pass&word");
    EXPECT_EQ(session.account.allianceName, "Wolves");
    EXPECT_EQ(session.account.allianceId, "17");
    EXPECT_EQ(session.account.population, "211");
    ASSERT_EQ(session.account.villages.size(), 2u);
    EXPECT_TRUE(session.account.villages[0].isCapital);
    EXPECT_FALSE(session.account.villages[1].isCapital);
    // The two escaped bytes are one letter in UTF-8; the name has to pass through page and scanner
    // byte for byte.
    EXPECT_EQ(session.account.villages[1].name, "D\xC3\xB6rfchen");
    Village town = ReadVillage(session, 0);
    ASSERT_EQ(town.fields.size(), 18u);
    EXPECT_EQ(town.fields[0].type, "Woodcutter");
    EXPECT_EQ(town.fields[0].production, "2");
    EXPECT_EQ(town.fields[0].upgradeCost, "Wood: 40|Clay: 100|Iron: 50|Wheat: 60");
    EXPECT_EQ(town.fields[0].upgradeTime, "0:02:30");
    EXPECT_EQ(town.fields[5].type, "Clay Pit");
    EXPECT_EQ(town.fields[5].level, "5");
    EXPECT_EQ(town.fields[5].upgradeTime, "");  // the top level has no upgrade
    ASSERT_EQ(town.stocks.size(), 4u);
    EXPECT_EQ(town.stocks[0].amount, "750");
    EXPECT_EQ(town.stocks[3].production, "12");
    EXPECT_EQ(town.cropProduction, "96");
}

TEST_P(WorldPagesTest, SwitchingTheVillageChangesTheResourcePage) {
    LoggedIn session = Login("alice", "s3cret pass&word");
    // A new session begins in the capital, village 0. Starting with 1 makes the first switch
    // visible, and going back and forth shows that a later switch replaces an earlier one.
    for (size_t v : {1u, 0u, 1u}) {
        SCOPED_TRACE(v);
        std::string query =
            FindVillageLink(session.account, v, FetchVillageOverview(context_, session.cookie));
        ASSERT_NE(SwitchVillage(context_, session.cookie, query), "error");
        Village village;
        ParseResourceStocks(village, FetchResourcePage(context_, session.cookie));
        EXPECT_EQ(village.cropProduction, ExpectedResources(expected_, 0, v).cropProduction);
    }
}

TEST_P(WorldPagesTest, SessionsAreSeparate) {
    LoggedIn first = Login("alice", "s3cret pass&word");
    LoggedIn second = Login("alice", "s3cret pass&word");
    // Two logins of the same account must get different cookies, or the switch made below with the
    // first would also move the second.
    EXPECT_NE(first.cookie, second.cookie);
    SwitchVillage(context_, first.cookie,
                  FindVillageLink(first.account, 1, FetchVillageOverview(context_, first.cookie)));
    Village village;
    ParseResourceStocks(village, FetchResourcePage(context_, second.cookie));
    EXPECT_EQ(village.cropProduction, "96");  // the second session still has the capital
}

TEST_P(WorldPagesTest, PagesWithoutAValidSessionGiveTheLoginPage) {
    // Three ways to have no session: no cookie, a well-formed id that no login gave out, with the
    // attributes and carriage return of a Set-Cookie line, and a cookie of another name.
    const char* cookies[] = {"", "sid=0123456789abcdef0123456789abcdef; Path=/\r", "other=1"};
    for (const char* cookie : cookies) {
        for (const std::string& page :
             {FetchResourcePage(context_, cookie), FetchVillageOverview(context_, cookie),
              FetchBuildPage(context_, cookie, "id=1")}) {
            // Nine input names identify the login page, and the absent "lres0" shows that no
            // resource bar was sent.
            EXPECT_EQ(ScanInputNames(page).size(), 9u);
            EXPECT_EQ(page.find("lres0"), std::string::npos);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ConnectionModes, WorldPagesTest,
                         ::testing::Values("", "--keep-alive", "--chunked", "--latency=20"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // neither an empty text nor an option with dashes can serve as one.
                             if (info.param.empty()) return std::string("CloseAfterAnswer");
                             if (info.param == "--latency=20") return std::string("FarServer");
                             return info.param == "--chunked" ? std::string("Chunked")
                                                              : std::string("KeepAlive");
                         });

}  // namespace
