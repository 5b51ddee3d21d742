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
    EXPECT_EQ(model.RefreshMinutes(), 0);
    EXPECT_TRUE(model.ConfigNamesServer());
    EXPECT_EQ(model.ProxyProblem(), "The Proxy: entry cannot be used");

    SessionModel unnamed{Config()};
    EXPECT_FALSE(unnamed.ConfigNamesServer());
    unnamed.ServerRemembered();
    EXPECT_TRUE(unnamed.ConfigNamesServer());
}

TEST(SessionModel, ForwardRemembersThePageAndBackReturnsToIt) {
    SessionModel model;
    model.MoveForward(kSecond);
    model.MoveForward(kThird);
    EXPECT_EQ(model.CurrentPage(), kThird);
    EXPECT_EQ(model.PageHistory(), std::deque<int>({kStart, kSecond}));
    EXPECT_TRUE(model.MoveBack());
    EXPECT_EQ(model.CurrentPage(), kSecond);
    EXPECT_EQ(model.PageHistory(), std::deque<int>({kStart}));
    EXPECT_TRUE(model.MoveBack());
    EXPECT_EQ(model.CurrentPage(), kStart);
    EXPECT_FALSE(model.MoveBack()) << "nothing before the first page";
    EXPECT_EQ(model.CurrentPage(), kStart);
}

TEST(SessionModel, EndingTheSessionClearsItAndKeepsTheServer) {
    SessionModel model = LoggedInModel();
    model.Server().address = {"game.example", 80, false};
    const auto poolBefore = model.Server().pool;
    model.SetListSelection(1);
    model.MoveForward(kSecond);
    model.MoveForward(kThird);
    const auto toldBefore = model.ToldNotices(model.GetAccount().villages[0]);

    model.EndSession();
    EXPECT_TRUE(model.SessionCookie().empty());
    EXPECT_TRUE(model.GetAccount().userName.empty());
    EXPECT_TRUE(model.GetAccount().villages.empty());
    EXPECT_EQ(model.ListSelection(), -1);
    EXPECT_EQ(model.CurrentPage(), kStart);
    EXPECT_TRUE(model.PageHistory().empty());
    EXPECT_EQ(model.Server().address.host, "game.example");
    EXPECT_NE(model.Server().pool, poolBefore) << "the ended session's connections go";
    EXPECT_NE(model.ToldNotices(MakeVillage("North", "11")), toldBefore);
}

TEST(SessionModel, VillagePageIsStaleOnceAfterASessionEnded) {
    SessionModel model = LoggedInModel();
    EXPECT_FALSE(model.TakeVillagePageStale()) << "the first login fills a new page";
    model.EndSession();
    model.SetListSelection(2);
    EXPECT_TRUE(model.TakeVillagePageStale());
    EXPECT_EQ(model.ListSelection(), -1) << "nothing chosen in the refilled list";
    model.SetListSelection(2);
    EXPECT_FALSE(model.TakeVillagePageStale());
    EXPECT_EQ(model.ListSelection(), 2);
}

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

    model.LoginRefused(FailureKind::WrongPassword);
    EXPECT_EQ(model.SessionCookie(), "sid=1");
    model.LoginRefused(FailureKind::MissingCookie);
    EXPECT_TRUE(model.SessionCookie().empty()) << "the answer's missing cookie replaces it";

    model.VillageMadeActive(2, VillageSwitched{"13"});
    EXPECT_EQ(model.GetAccount().selectedVillage, 2u);
    EXPECT_EQ(model.GetAccount().villages[2].id, "13");

    Village read = MakeVillage("West", "13");
    read.population = "250";
    model.VillageRead(read);
    EXPECT_EQ(model.GetAccount().villages[2].population, "250");
    EXPECT_EQ(model.GetAccount().villages[0].population, "") << "only the active village";
}

TEST(SessionModel, ToldNoticesAreSharedByTheWindowsOfOneVillage) {
    SessionModel model;
    const auto north = model.ToldNotices(MakeVillage("North", "11"));
    EXPECT_EQ(model.ToldNotices(MakeVillage("North renamed", "11")), north);
    EXPECT_NE(model.ToldNotices(MakeVillage("South", "12")), north);
    // Without its number a village is known by its name.
    const auto unnumbered = model.ToldNotices(MakeVillage("West", ""));
    EXPECT_EQ(model.ToldNotices(MakeVillage("West", "")), unnumbered);
    EXPECT_NE(model.ToldNotices(MakeVillage("East", "")), unnumbered);
}

}  // namespace
