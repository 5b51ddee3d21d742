// The main window's state and its rules, without a window.
#include "session/session_model.h"

#include <gtest/gtest.h>

#include <optional>

#include "session/config_reader.h"
#include "session/flows.h"
#include "session/watch_events.h"

namespace {

// The windows number their pages; the model knows only where a session starts.
constexpr int kStart = SessionModel::StartPage;
constexpr int kSecond = kStart + 1;
constexpr int kThird = kStart + 2;

Village MakeVillage(const std::string& name, const std::string& id) {
    Village village;
    village.name = name;
    village.id = id;
    return village;
}

/// A model logged in as ada with three villages.
SessionModel LoggedInModel() {
    SessionModel model;
    LoginResult login;
    login.sessionCookie = "sid=1";
    login.account.userName = "ada";
    // West has no number, as a village may have before it is first switched to. Later tests use it
    // to show the number being filled in.
    login.account.villages = {MakeVillage("North", "11"), MakeVillage("South", "12"),
                              MakeVillage("West", "")};
    model.LoggedIn(login);
    return model;
}

TEST(SessionModel, StartsOnTheLoginPageWithNothingLoggedIn) {
    const SessionModel model;
    EXPECT_EQ(model.CurrentPage(), kStart);
    EXPECT_TRUE(model.PageHistory().empty());
    EXPECT_TRUE(model.SessionCookie().empty());
    EXPECT_TRUE(model.GetAccount().villages.empty());
    // -1 stands for no row chosen.
    EXPECT_EQ(model.ListSelection(), -1);
    EXPECT_EQ(model.RefreshMinutes(), DefaultRefreshMinutes);
}

TEST(SessionModel, TakesTheServerAndRefreshFromConfig) {
    Config config;
    config.server.address = {"game.example", 8443, true};
    config.refreshMinutes = 0;
    config.serverEntry = "https://game.example:8443";
    config.proxyProblem = "The Proxy: entry cannot be used";
    SessionModel model(config);
    EXPECT_EQ(model.Server().address.host, "game.example");
    // A configured 0 must stay 0 and not be taken for a missing value that the default replaces.
    EXPECT_EQ(model.RefreshMinutes(), 0);
    EXPECT_TRUE(model.ConfigNamesServer());
    EXPECT_EQ(model.ProxyProblem(), "The Proxy: entry cannot be used");

    // The braces matter: with round brackets this line would declare a function instead of a
    // model.
    SessionModel unnamed{Config()};
    EXPECT_FALSE(unnamed.ConfigNamesServer());
}

TEST(SessionModel, ForwardRemembersThePageAndBackReturnsToIt) {
    SessionModel model;
    model.MoveForward(kSecond);
    model.MoveForward(kThird);
    EXPECT_EQ(model.CurrentPage(), kThird);
    // The history holds the pages left behind, oldest first, and never the current one, so going
    // back takes from its end.
    EXPECT_EQ(model.PageHistory(), std::deque<int>({kStart, kSecond}));
    EXPECT_TRUE(model.MoveBack());
    EXPECT_EQ(model.CurrentPage(), kSecond);
    EXPECT_EQ(model.PageHistory(), std::deque<int>({kStart}));
    EXPECT_TRUE(model.MoveBack());
    EXPECT_EQ(model.CurrentPage(), kStart);
    EXPECT_FALSE(model.MoveBack()) << "nothing before the first page";
    EXPECT_EQ(model.CurrentPage(), kStart);
}

// A row is chosen and two pages are opened first, so that each reset has something to undo. The
// server is set by hand because it must outlast the session, while the connection pool must be a
// new one.
TEST(SessionModel, EndingTheSessionClearsItAndKeepsTheServer) {
    SessionModel model = LoggedInModel();
    model.Server().address = {"game.example", 80, false};
    const auto poolBefore = model.Pool();
    model.SetListSelection(1);
    model.MoveForward(kSecond);
    model.MoveForward(kThird);

    model.EndSession();
    EXPECT_TRUE(model.SessionCookie().empty());
    EXPECT_TRUE(model.GetAccount().userName.empty());
    EXPECT_TRUE(model.GetAccount().villages.empty());
    EXPECT_EQ(model.ListSelection(), -1);
    EXPECT_EQ(model.CurrentPage(), kStart);
    EXPECT_TRUE(model.PageHistory().empty());
    EXPECT_EQ(model.Server().address.host, "game.example");
    EXPECT_NE(model.Pool(), poolBefore) << "the ended session's connections go";
}

TEST(SessionModel, ListenersHearEveryChangeUntilTheyUnsubscribe) {
    SessionModel model;
    std::vector<SessionChange> heard;
    // The returned subscription has to be kept, since the listener is dropped when it is
    // destroyed.
    auto subscription =
        model.Events().Subscribe([&](const SessionChange& change) { heard.push_back(change); });
    LoginResult login;
    login.sessionCookie = "sid=1";
    login.account.villages = {MakeVillage("North", "11"), MakeVillage("South", "12")};
    model.LoggedIn(login);
    model.VillageMadeActive(1, VillageSwitched{"12"});
    model.VillageRead(1, MakeVillage("South", "12"), 100);
    model.LoggedInAgain("sid=2");
    model.SetWatchState(WatchState());
    model.EndSession();
    // The second number is the row of the village concerned. Changes that concern no single
    // village carry 0, so a listener must look at the kind before using it.
    const std::vector<std::pair<SessionChangeKind, size_t>> expected = {
        {SessionChangeKind::LoggedIn, 0},    {SessionChangeKind::VillageChosen, 1},
        {SessionChangeKind::VillageRead, 1}, {SessionChangeKind::LoggedInAgain, 0},
        {SessionChangeKind::WatchState, 0},  {SessionChangeKind::LoggedOut, 0}};
    // This has to stop the test on a mismatch, because the loop below indexes both lists by the
    // same number.
    ASSERT_EQ(heard.size(), expected.size());
    for (size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(heard[i].kind, expected[i].first) << i;
        EXPECT_EQ(heard[i].village, expected[i].second) << i;
    }

    subscription.Cancel();
    model.LoggedIn(login);
    EXPECT_EQ(heard.size(), expected.size()) << "nothing after Cancel";
    {
        // This subscription ends with the block and without a call to Cancel, so the EndSession
        // that follows must reach nobody.
        auto scoped =
            model.Events().Subscribe([&](const SessionChange& change) { heard.push_back(change); });
    }
    model.EndSession();
    EXPECT_EQ(heard.size(), expected.size()) << "nothing once the subscription is gone";
}

TEST(SessionModel, AListenerMayUnsubscribeAnotherWhileAChangeIsTold) {
    SessionModel model;
    int secondHeard = 0;
    // Declared before the first listener, whose function captures it by reference and fills its
    // role only once the second has subscribed.
    SessionEvents::Subscription second;
    auto first = model.Events().Subscribe([&](const SessionChange&) { second.Cancel(); });
    second = model.Events().Subscribe([&](const SessionChange&) { ++secondHeard; });
    // Listeners are told in the order they subscribed, so the first removes the second during the
    // same round. The model must therefore check that a listener is still subscribed just before
    // calling it, and must cope with its list changing while it is being walked.
    model.EndSession();
    EXPECT_EQ(secondHeard, 0) << "cancelled before its turn";
}

// The old session leaves row 2 chosen and a reading for row 0. The new account has a single
// village, so a kept selection would point past its end, and a kept reading would pass for one of
// the new village.
TEST(SessionModel, ALoginStartsWithNothingChosenAndNothingRead) {
    SessionModel model = LoggedInModel();
    model.SetListSelection(2);
    VillageReading reading;
    reading.index = 0;
    reading.at = 50;
    model.ReadingArrived(reading);
    LoginResult again;
    again.account.villages = {MakeVillage("North", "11")};
    model.LoggedIn(again);
    EXPECT_EQ(model.ListSelection(), -1);
    EXPECT_FALSE(model.StatusOf(0).readAt);
}

// A reading brings stocks, crop production and a village number, but no population or fields.
// Copying the whole village over would therefore empty the 18 fields and the population set up
// here, so only what a reading knows may be taken over.
TEST(SessionModel, ReadingsReplaceTheStocksOnlyAndFailuresAreKept) {
    SessionModel model = LoggedInModel();
    model.GetAccount().villages[2].population = "250";
    model.GetAccount().villages[2].fields.resize(18);
    VillageReading reading;
    reading.index = 2;
    reading.at = 1000;
    reading.village.id = "13";
    reading.village.stocks = {{"Wood", "10", "500", "800"}};
    reading.village.cropProduction = "-4";
    model.ReadingArrived(reading);
    const Village& west = model.GetAccount().villages[2];
    EXPECT_EQ(west.stocks.size(), 1u);
    EXPECT_EQ(west.cropProduction, "-4");
    EXPECT_EQ(west.id, "13") << "the number the switch link gave";
    EXPECT_EQ(west.population, "250");
    EXPECT_EQ(west.fields.size(), 18u) << "fields and their details stay";
    EXPECT_EQ(model.StatusOf(2).readAt, 1000);

    // The same reading is sent again as a failure. Its time goes to failedAt and readAt stays at
    // 1000, so the age of the stocks on show remains true.
    reading.at = 1100;
    reading.failure = {FailureKind::Connection, "down"};
    model.ReadingArrived(reading);
    EXPECT_EQ(model.StatusOf(2).readAt, 1000) << "a failure keeps the last good reading";
    EXPECT_EQ(model.StatusOf(2).failedAt, 1100);
    EXPECT_EQ(model.StatusOf(2).failure.kind, FailureKind::Connection);
    // Asking for a row that does not exist gives an empty status and does not reach outside the
    // list.
    EXPECT_FALSE(model.StatusOf(7).readAt) << "no such village";

    model.ReadingArrived(VillageReading{7, Village(), 1, {}});  // out of range: ignored
    model.EndSession();
    EXPECT_FALSE(model.StatusOf(2).readAt);
}

// The list may report -1 for no selection or a row past the end. Both give no village, so a caller
// can index the account with whatever value it gets: with three villages, 2 is the last valid row
// and 3 is not.
TEST(SessionModel, ChosenVillageIsOnlyARowOfTheAccount) {
    SessionModel model = LoggedInModel();
    const struct {
        int row;
        std::optional<size_t> chosen;
    } cases[] = {{-1, std::nullopt}, {0, 0}, {2, 2}, {3, std::nullopt}};
    for (const auto& c : cases) {
        model.SetListSelection(c.row);
        EXPECT_EQ(model.ChosenVillage(), c.chosen) << c.row;
    }
}

TEST(SessionModel, FlowResultsChangeWhatTheySay) {
    SessionModel model = LoggedInModel();
    EXPECT_EQ(model.SessionCookie(), "sid=1");
    EXPECT_EQ(model.GetAccount().userName, "ada");

    // A refused password says nothing about the cookie already held, so it stays. Only an answer
    // that lacked a cookie clears it.
    model.LoginRefused(FailureKind::WrongPassword);
    EXPECT_EQ(model.SessionCookie(), "sid=1");
    model.LoginRefused(FailureKind::MissingCookie);
    EXPECT_TRUE(model.SessionCookie().empty()) << "the answer's missing cookie replaces it";

    // Switching marks the row as selected and stores the number the switch reported, which fills
    // West's empty one.
    model.VillageMadeActive(2, VillageSwitched{"13"});
    EXPECT_EQ(model.GetAccount().selectedVillage, 2u);
    EXPECT_EQ(model.GetAccount().villages[2].id, "13");

    Village read = MakeVillage("West", "13");
    read.population = "250";
    // Unlike ReadingArrived, this takes over the population too, because it carries a full reading
    // of the village. The last argument is the time of the reading and ends up in readAt.
    model.VillageRead(2, read, 500);
    EXPECT_EQ(model.GetAccount().villages[2].population, "250");
    EXPECT_EQ(model.GetAccount().villages[0].population, "") << "only that village";
    EXPECT_EQ(model.StatusOf(2).readAt, 500);

    // Logging in again replaces the cookie alone. Going through LoggedIn instead would reset the
    // selection and the readings in the middle of a session.
    model.LoggedInAgain("sid=2");
    EXPECT_EQ(model.SessionCookie(), "sid=2");
    EXPECT_EQ(model.GetAccount().userName, "ada") << "the same account";
}

}  // namespace
