// The account watch against the local world on a test clock: rounds over
// every village with the chosen one last (over HTTP/1.1, and over HTTP/2
// through nginx), logins again after the world forgot the session, the tries
// that stop, holds, history lines and notices.
#include "session/account_watch.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/village_id.h"
#include "net/connection_pool.h"
#include "net/game_client.h"
#include "session/session_model.h"
#include "session_fixture.h"
#include "support/game_world_process.h"
#include "support/manual_scheduler.h"
#include "support/test_certificates.h"
#include "support/web_server_process.h"

namespace {

const std::string kUser = "cora";
const std::string kPassword = "tended fields";
/// The world's village numbers, in the account's order.
const std::vector<std::string> kIds = {"401", "402", "403", "404"};
/// Eastbrook: not the first village, so that "last" means something.
constexpr size_t kChosen = 1;
/// A day in 2026, for history lines with real-looking times.
constexpr UnixSeconds kStart = 1'797'000'000;

class RecordingNotifier : public Notifier {
public:
    void Tell(const WatchNotice& notice, std::optional<size_t> village) override {
        told.push_back({notice, village});
    }
    std::vector<std::pair<WatchNotice, std::optional<size_t>>> told;
};

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The village numbers of the switch requests in the world's log, in order.
std::vector<std::string> SwitchedIds(const std::string& log) {
    std::vector<std::string> ids;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find("GET /dorf1.php?newdid=");
        if (at == std::string::npos) continue;
        ids.push_back(VillageIdFromLink(line.substr(at + 15, line.find(' ', at + 4) - at - 15)));
    }
    return ids;
}

size_t HistoryLines(const std::string& id) {
    const std::string text = ReadText("History/" + id + ".csv");
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

/// Throwaway certificates whose authority alone is trusted while it lives.
struct TrustedTestAuthority {
    TrustedTestAuthority() : certificates(MakeTestCertificates()) {
        const char* old = getenv("SSL_CERT_FILE");
        hadPrevious = old != nullptr;
        if (old) previous = old;
        setenv("SSL_CERT_FILE", certificates.caFile.c_str(), 1);
    }
    ~TrustedTestAuthority() {
        if (hadPrevious)
            setenv("SSL_CERT_FILE", previous.c_str(), 1);
        else
            unsetenv("SSL_CERT_FILE");
        RemoveTestCertificates(certificates);
    }
    TestCertificates certificates;
    std::string previous;
    bool hadPrevious = false;
};

class AccountWatchTest : public SessionTest {
protected:
    void SetUp() override {
        if (access(GameWorldBinary().c_str(), X_OK) != 0)
            GTEST_SKIP() << "no local game world in this build";
        log_ = std::filesystem::current_path() / "world.log";
        StartWorld({});
    }

    /// The world, keeping its connections open unless told to close each after its answer.
    void StartWorld(std::vector<std::string> options, bool keepAlive = true) {
        options.insert(options.end(), {"--frozen", "--log", log_});
        if (keepAlive) options.push_back("--keep-alive");
        world_ = std::make_unique<GameWorldProcess>(GameWorldFile("watch.json"), options);
        context_.server.address = {"127.0.0.1", world_->port()};
        context_.server.connections = 4;
    }

    /// Logs cora in, makes the chosen village active and starts the watch.
    void LogInAndWatch(int minutes = 2) {
        model_.Server() = context_.server;
        context_.pool = model_.Pool();  // the login's connections serve the watch
        FlowResult<LoginResult> login =
            RunLoginFlow(context_, kUser, kPassword, Account(), progress_);
        ASSERT_TRUE(login.Succeeded()) << login.failure.detail;
        model_.LoggedIn(login.value);
        const auto switched = RunSelectVillageFlow(context_, model_.SessionCookie(),
                                                   model_.GetAccount(), kChosen, progress_);
        ASSERT_TRUE(switched.Succeeded()) << switched.failure.detail;
        model_.VillageMadeActive(kChosen, switched.value);
        WatchOptions options;
        options.refreshMinutes = minutes;
        options.random = [] { return 0.5; };  // every wait exactly the minutes
        watch_ = std::make_unique<AccountWatch>(model_, scheduler_, notices_, options);
        watch_->Start();
        logBefore_ = ReadText(log_);
    }

    /// Lets the clock run to the next round and waits for it to end.
    bool NextRoundEnds() {
        scheduler_.Advance(120);
        return Settled();
    }
    /// Waits until nothing of the watch is under way.
    bool Settled() {
        return scheduler_.RunUntil([&] { return !watch_->Busy(); });
    }

    /// The switches since LogInAndWatch.
    std::vector<std::string> SwitchesSinceStart() {
        return SwitchedIds(ReadText(log_).substr(logBefore_.size()));
    }

    /// The village the world shows for a plain resource page: its active one.
    std::string WorldsActiveVillage() {
        return CurrentVillageId(FetchResourcePage(context_, model_.SessionCookie()));
    }

    /// The round switched to every village once, the chosen one last, and left
    /// it the world's active village.
    void ExpectTheChosenVillageLast() {
        const std::vector<std::string> switched = SwitchesSinceStart();
        ASSERT_EQ(switched.size(), kIds.size());
        EXPECT_EQ(switched.back(), kIds[kChosen]);
        EXPECT_EQ(WorldsActiveVillage(), kIds[kChosen]);
    }

    void ExpectEveryVillageReadOnce(size_t lines = 1) {
        for (size_t i = 0; i < kIds.size(); ++i) {
            EXPECT_EQ(model_.StatusOf(i).readAt, scheduler_.Now()) << kIds[i];
            EXPECT_EQ(HistoryLines(kIds[i]), lines + 1) << kIds[i] << ": header and readings";
            ASSERT_EQ(model_.GetAccount().villages[i].stocks.size(), 4u);
            EXPECT_EQ(model_.GetAccount().villages[i].stocks[0].amount, std::to_string(1001 + i));
        }
    }

    std::string log_;
    std::string logBefore_;
    std::unique_ptr<GameWorldProcess> world_;
    ManualScheduler scheduler_{kStart};
    SessionModel model_;
    RecordingNotifier notices_;
    std::unique_ptr<AccountWatch> watch_;  // last: goes first
};

TEST_F(AccountWatchTest, ARoundReadsEveryVillageWithTheChosenOneLast) {
    LogInAndWatch();
    scheduler_.Advance(119);
    EXPECT_FALSE(watch_->Busy()) << "not before its time";
    ASSERT_TRUE(NextRoundEnds());
    ExpectEveryVillageReadOnce();
    ExpectTheChosenVillageLast();
    EXPECT_LE(model_.Pool()->ConnectionsOpened(), 4u);

    // The next round comes one wait after this one ended, and adds one line each.
    ASSERT_TRUE(NextRoundEnds());
    ExpectEveryVillageReadOnce(2);
    EXPECT_EQ(SwitchesSinceStart().back(), kIds[kChosen]);
    EXPECT_EQ(model_.Watch().phase, WatchPhase::Watching);
    EXPECT_EQ(WatchStateText(model_.Watch()), "Logged in");
}

TEST_F(AccountWatchTest, ARoundOverHttp2ThroughNginxReadsEveryVillageOnOneConnection) {
    if (WebServerBinary(WebServerKind::Nginx).empty()) GTEST_SKIP() << "nginx is not installed";
    const TrustedTestAuthority trust;
    WebServerProcess front(WebServerKind::Nginx, world_->port(), trust.certificates.certFile,
                           trust.certificates.keyFile, true);
    context_ = RequestContext();
    context_.server.address = {"localhost", front.port(), true};
    LogInAndWatch();
    ASSERT_TRUE(NextRoundEnds());
    ExpectEveryVillageReadOnce();
    ExpectTheChosenVillageLast();
    EXPECT_EQ(model_.Pool()->ConnectionsOpened(), 1u) << "multiplexed";
    watch_.reset();
}

TEST_F(AccountWatchTest, ASessionEndMidRoundLogsInAgainAndFinishesTheRound) {
    LogInAndWatch();
    const std::string oldCookie = model_.SessionCookie();
    std::vector<SessionChangeKind> heard;
    auto subscription = model_.Events().Subscribe(
        [&](const SessionChange& change) { heard.push_back(change.kind); });
    // The overview and two villages' pages are served; the session ends after them.
    ASSERT_TRUE(world_->ForgetSessionsAfter(3));
    ASSERT_TRUE(NextRoundEnds());
    ExpectEveryVillageReadOnce();
    EXPECT_EQ(SwitchesSinceStart().back(), kIds[kChosen]);
    EXPECT_EQ(WorldsActiveVillage(), kIds[kChosen]);
    EXPECT_NE(model_.SessionCookie(), oldCookie) << "later reads use the new cookie";
    const WatchState& state = model_.Watch();
    EXPECT_EQ(state.phase, WatchPhase::Watching);
    EXPECT_EQ(state.loginsAgain, 1);
    EXPECT_EQ(state.loggedInAgainAt, scheduler_.Now());
    EXPECT_EQ(WatchStateText(state), "Logged in again at " + LocalClockText(scheduler_.Now()));
    EXPECT_EQ(std::count(heard.begin(), heard.end(), SessionChangeKind::LoggedInAgain), 1);
    EXPECT_TRUE(notices_.told.empty());

    // The next round goes on with the new session as if nothing happened.
    ASSERT_TRUE(NextRoundEnds());
    ExpectEveryVillageReadOnce(2);
    EXPECT_EQ(model_.Watch().loginsAgain, 1);
}

TEST_F(AccountWatchTest, ASessionEndedBetweenRoundsIsFoundAtTheOverview) {
    LogInAndWatch();
    ASSERT_TRUE(world_->ForgetSessions());
    ASSERT_TRUE(NextRoundEnds());
    ExpectEveryVillageReadOnce();
    EXPECT_EQ(SwitchesSinceStart().back(), kIds[kChosen]);
    EXPECT_EQ(model_.Watch().loginsAgain, 1);
}

TEST_F(AccountWatchTest, ALoginWhoseConnectionBrokeIsTriedOnceMoreAtOnce) {
    // A connection for each request: the library itself asks again only on a
    // connection it had used before.
    StartWorld({}, false);
    LogInAndWatch();
    ASSERT_TRUE(world_->ForgetSessions());
    // The overview (the login form) and the login page are answered; the
    // connections drop as the login's post arrives.
    ASSERT_TRUE(world_->DropConnectionsAfter(2));
    ASSERT_TRUE(NextRoundEnds());
    ExpectEveryVillageReadOnce();
    EXPECT_EQ(model_.Watch().phase, WatchPhase::Watching);
    EXPECT_EQ(model_.Watch().loginsAgain, 1);
    EXPECT_EQ(model_.Watch().failedTries, 0) << "no minute's wait for a dropped connection";
}

TEST_F(AccountWatchTest, ThreeFailedLoginsStopAfterOneAndFiveMinutes) {
    LogInAndWatch();
    world_->Stop();
    watch_->SessionLost();  // as the player's own operation would say
    ASSERT_TRUE(Settled());
    EXPECT_EQ(model_.Watch().phase, WatchPhase::WaitingToLogInAgain);
    EXPECT_EQ(model_.Watch().failedTries, 1);
    EXPECT_EQ(model_.Watch().nextTryAt, kStart + 60);
    EXPECT_EQ(WatchStateText(model_.Watch()),
              "Logged out by the game server; trying again at " + LocalClockText(kStart + 60));

    scheduler_.Advance(59);
    EXPECT_FALSE(watch_->Busy());
    scheduler_.Advance(1);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(model_.Watch().failedTries, 2);
    EXPECT_EQ(model_.Watch().nextTryAt, kStart + 60 + 300);

    scheduler_.Advance(300);
    ASSERT_TRUE(Settled());
    const WatchState& state = model_.Watch();
    EXPECT_EQ(state.phase, WatchPhase::Stopped);
    EXPECT_EQ(state.stopReason, StopReason::GaveUp);
    EXPECT_EQ(state.lastFailure.kind, FailureKind::Connection);
    EXPECT_EQ(WatchStateText(state).rfind("Stopped: could not log in again after three tries (", 0),
              0u)
        << WatchStateText(state);
    ASSERT_EQ(notices_.told.size(), 1u) << "one notice when it stops";
    EXPECT_EQ(notices_.told[0].first.summary, "Watching stopped");
    EXPECT_FALSE(notices_.told[0].second) << "about the account, not a village";

    scheduler_.Advance(24 * 60 * 60);
    EXPECT_FALSE(watch_->Busy()) << "nothing more: no round, no login";
    EXPECT_EQ(scheduler_.PendingTimers(), 0u);
}

TEST_F(AccountWatchTest, ASessionThatEndsRightAfterEachLoginCountsAsAFailedTry) {
    LogInAndWatch();
    // Each login again (login page, post, profile, overview, switch) is let
    // through, and the session is forgotten right after it.
    int logins = 0;
    auto subscription = model_.Events().Subscribe([&](const SessionChange& change) {
        if (change.kind != SessionChangeKind::WatchState ||
            model_.Watch().phase != WatchPhase::LoggingInAgain)
            return;
        ++logins;
        EXPECT_TRUE(world_->ForgetSessionsAfter(5));
    });
    ASSERT_TRUE(world_->ForgetSessions());
    ASSERT_TRUE(NextRoundEnds());
    EXPECT_EQ(logins, 2) << "once more at once";
    EXPECT_EQ(model_.Watch().phase, WatchPhase::WaitingToLogInAgain);
    EXPECT_EQ(model_.Watch().lastFailure.kind, FailureKind::SessionEnded);
    scheduler_.Advance(60);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(logins, 3);
    scheduler_.Advance(300);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(logins, 4) << "no endless logins";
    EXPECT_EQ(model_.Watch().phase, WatchPhase::Stopped);
    EXPECT_EQ(model_.Watch().stopReason, StopReason::GaveUp);
    EXPECT_EQ(model_.Watch().loginsAgain, 4) << "each login itself went through";
    for (size_t i = 0; i < kIds.size(); ++i) EXPECT_FALSE(model_.StatusOf(i).readAt);
}

TEST_F(AccountWatchTest, ARefusedLoginStopsAtOnce) {
    const struct {
        const char* name;
        std::string user;
        std::string password;
        StopReason reason;
        const char* text;
    } cases[] = {
        {"WrongPassword", kUser, "changed since", StopReason::PasswordRefused,
         "Stopped: the password is no longer accepted"},
        {"UnknownUser", "nobody", kPassword, StopReason::UnknownUser,
         "Stopped: the game server no longer knows the user name"},
        {"NoPassword", kUser, "", StopReason::NoPassword,
         "Stopped: there is no password to log in again with"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        watch_.reset();
        notices_.told.clear();
        LogInAndWatch();
        // What the watch holds in memory is what it logs in with.
        model_.GetAccount().userName = c.user;
        model_.GetAccount().password = c.password;
        ASSERT_TRUE(world_->ForgetSessions());
        ASSERT_TRUE(NextRoundEnds());
        EXPECT_EQ(model_.Watch().phase, WatchPhase::Stopped);
        EXPECT_EQ(model_.Watch().stopReason, c.reason);
        EXPECT_EQ(WatchStateText(model_.Watch()), c.text);
        EXPECT_EQ(notices_.told.size(), 1u);
        EXPECT_EQ(scheduler_.PendingTimers(), 0u) << "no second try";
        for (size_t i = 0; i < kIds.size(); ++i) EXPECT_FALSE(model_.StatusOf(i).readAt);
    }
}

TEST_F(AccountWatchTest, ARoundDueWhileHeldWaitsForTheLastHold) {
    LogInAndWatch();
    RoundHold box = watch_->HoldRounds();
    RoundHold operation = watch_->HoldRounds();
    scheduler_.Advance(120);
    EXPECT_FALSE(watch_->Busy());
    box.Release();
    EXPECT_FALSE(watch_->Busy());
    operation = RoundHold();  // the last one goes
    EXPECT_TRUE(watch_->Busy()) << "the round starts at once";
    bool ranAfter = false;
    watch_->WhenIdle([&] {
        ranAfter = true;
        EXPECT_FALSE(watch_->Busy());
        EXPECT_TRUE(model_.StatusOf(kChosen).readAt) << "after the round, not beside it";
    });
    EXPECT_FALSE(ranAfter);
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(ranAfter);
    ExpectEveryVillageReadOnce();

    bool ranAtOnce = false;
    watch_->WhenIdle([&] { ranAtOnce = true; });
    EXPECT_TRUE(ranAtOnce) << "nothing under way: at once";
}

TEST_F(AccountWatchTest, AVillageThatFailsLeavesTheOthersAndKeepsNoLine) {
    LogInAndWatch();
    // The game renamed Southmoor: the overview has no link by the old name.
    model_.GetAccount().villages[2].name = "Old Southmoor";
    ASSERT_TRUE(NextRoundEnds());
    EXPECT_FALSE(model_.StatusOf(2).readAt);
    EXPECT_EQ(model_.StatusOf(2).failure.kind, FailureKind::SwitchFailed);
    EXPECT_EQ(HistoryLines("403"), 0u);
    for (size_t i : {0u, 1u, 3u}) EXPECT_EQ(HistoryLines(kIds[i]), 2u) << kIds[i];
    EXPECT_EQ(SwitchesSinceStart().back(), kIds[kChosen]);
}

TEST_F(AccountWatchTest, NoticesNameTheirVillage) {
    StartWorld({"--advance", "40"});  // forty hours on: Wheat runs out everywhere
    LogInAndWatch();
    ASSERT_TRUE(NextRoundEnds());
    std::vector<size_t> villages;
    for (const auto& [notice, village] : notices_.told) {
        ASSERT_TRUE(village);
        const std::string& name = model_.GetAccount().villages[*village].name;
        EXPECT_NE(notice.body.find(name), std::string::npos) << notice.body;
        villages.push_back(*village);
    }
    std::sort(villages.begin(), villages.end());
    villages.erase(std::unique(villages.begin(), villages.end()), villages.end());
    EXPECT_EQ(villages.size(), kIds.size());
    const size_t told = notices_.told.size();
    ASSERT_TRUE(NextRoundEnds());
    EXPECT_EQ(notices_.told.size(), told) << "each moment once";
}

TEST_F(AccountWatchTest, GoingAwayDuringARoundDropsItsResult) {
    StartWorld({"--latency", "100"});
    LogInAndWatch();
    scheduler_.Advance(120);
    ASSERT_TRUE(watch_->Busy());
    watch_.reset();  // cancels and waits for its thread: its result is posted by now
    scheduler_.RunUntil([] { return false; }, 0);
    for (size_t i = 0; i < kIds.size(); ++i) EXPECT_FALSE(model_.StatusOf(i).readAt);
}

}  // namespace
