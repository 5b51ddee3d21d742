// The account watch wired to the windows, against the local world with the
// watch's clock in the test's hands (and the world's moved on with it): rounds
// that wait for the player's boxes and operations, a session the world forgets
// logged in again with the window and its unsaved rows kept, a read of the
// player's that meets the login form, a password no longer accepted.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/stattext.h>

#include <string>
#include <thread>
#include <vector>

#include "app/main_frame.h"
#include "base/clock.h"
#include "gui/gui_test_support.h"
#include "gui/section_test_support.h"
#include "gui/watch_test_support.h"
#include "gui/widget_inspection.h"
#include "session/config_reader.h"
#include "session/session_model.h"
#include "support/game_world_process.h"
#include "support/manual_scheduler.h"
#include "support/notification_bus.h"
#include "ui/main/main_panel.h"
#include "ui/operation_runner.h"
#include "ui/section/build_queue_panel.h"
#include "ui/section/section_panel.h"
#include "ui/section/section_window.h"
#include "ui/section/section_windows.h"
#include "ui/section/status_line.h"
#include "ui/ui_context.h"

namespace {

/// Longer than the longest wait of a two-minute refresh (two minutes and a fifth).
constexpr int64_t PastTwoMinuteRound = 145;

class WatchWorldTest : public WatchedBotTest {};

// The world drops its sessions between rounds, so the next round's read meets the login form; the
// watch has to log in by itself and carry the round on. The two queue rows are unsaved, which the
// star in the title shows, and they must outlive the login.
TEST_F(WatchWorldTest, ASessionTheWorldForgetsIsLoggedInAgainAndTheWindowKeepsItsRows) {
    GameWorldProcess world(GameWorldFile("watch.json"), {"--frozen"});
    MainPanel& panel = StartBot(world, "Refresh:2;\n");
    SectionWindow& section =
        OpenSection(panel, 2, [&] { ClickButton(panel.BuildOptions().ResourcesButton()); });
    BuildQueuePanel* queue = section.Panel()->QueuePage();
    AddFirstRow(queue);
    AddFirstRow(queue);
    ASSERT_EQ(queue->RowCount(), 2);
    ASSERT_EQ(section.GetTitle(), "*Quorvel Bot - Resources");
    const std::string firstCookie = panel.Model().SessionCookie();
    // Drops what start-up and opening the section may have shown, so that an empty list later
    // speaks for the round alone.
    prompts_.messages.clear();

    ASSERT_TRUE(world.ForgetSessions());
    // Two minutes and a fifth make 120 + 24 = 144 seconds, so 145 is just past the longest wait.
    ASSERT_TRUE(Pass(world, PastTwoMinuteRound));
    const SessionModel& model = panel.Model();
    EXPECT_EQ(model.Watch().loginsAgain, 1);
    EXPECT_NE(model.SessionCookie(), firstCookie);
    EXPECT_TRUE(prompts_.messages.empty()) << "no box, no login page";
    EXPECT_TRUE(section.IsShown());
    EXPECT_EQ(section.GetTitle(), "*Quorvel Bot - Resources");
    EXPECT_EQ(queue->RowCount(), 2);
    EXPECT_EQ(section.Panel()->StatusText()->GetValue(),
              "Logged in again at " + LocalClockText(*model.Watch().loggedInAgainAt));
    // The lower bound for the round's reads: a village stamped earlier was not read again after
    // the login. Equal stamps pass, as a read may come within the second of the login.
    const UnixSeconds loggedInAgainAt = *model.Watch().loggedInAgainAt;
    for (size_t i = 0; i < model.GetAccount().villages.size(); ++i)
        EXPECT_GE(model.StatusOf(i).readAt, loggedInAgainAt) << "village " << i;

    // The next round reads with the new cookie: no login is needed. (Its pages
    // are stamped as they come, while the test's clock moves on.)
    const UnixSeconds firstRoundEnded = scheduler_->Now();
    // The count runs on over the rounds, so another login would make it 2. The strict comparison
    // below refuses a stamp left from the first round.
    ASSERT_TRUE(Pass(world, PastTwoMinuteRound));
    EXPECT_EQ(model.Watch().loginsAgain, 1);
    for (size_t i = 0; i < model.GetAccount().villages.size(); ++i)
        EXPECT_GT(model.StatusOf(i).readAt, firstRoundEnded) << "village " << i;
    EXPECT_EQ(section.Panel()->LastReadText()->GetLabelText(),
              "Last read at " + LocalClockText(*model.StatusOf(2).readAt));
}

// Here the player's click, not a round, finds the session gone, because the clock stands still
// after it is forgotten. The read fails with a box, the page stays, and the watch logs in so that
// a second click succeeds.
TEST_F(WatchWorldTest, APlayersReadThatMeetsTheLoginFormLetsTheWatchLogInAgain) {
    GameWorldProcess world(GameWorldFile("watch.json"), {"--frozen"});
    MainPanel& panel = StartBot(world, "Refresh:2;\n");
    ChooseVillage(panel, 1);
    prompts_.messages.clear();

    ASSERT_TRUE(world.ForgetSessions());
    ClickButton(panel.BuildOptions().BuildingsButton());
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].caption, "Quorvel Bot - Session Ended");
    EXPECT_EQ(prompts_.messages[0].message,
              "The game server ended the session. Quorvel Bot is logging in again by itself; "
              "try again in a moment.");
    EXPECT_EQ(panel.CurrentPage(), BUILD_OPTIONS_PAGE);
    // The login may still be under way when the box goes, so the second click waits for the watch
    // to fall idle.
    ASSERT_TRUE(scheduler_->RunUntil([&] { return !Watch(panel).Busy(); }));
    EXPECT_EQ(panel.Model().Watch().loginsAgain, 1);

    ClickButton(panel.BuildOptions().BuildingsButton());
    EXPECT_NE(OpenSectionWindow(ui_.Context()), nullptr);
    EXPECT_EQ(prompts_.messages.size(), 1u);
}

TEST_F(WatchWorldTest, APasswordNoLongerAcceptedStopsTheWatchAndLogOutIsTheWayBack) {
    GameWorldProcess world(GameWorldFile("watch.json"), {"--frozen"});
    MainPanel& panel = StartBot(world, "Refresh:2;\n");
    SectionWindow& section =
        OpenSection(panel, 0, [&] { ClickButton(panel.BuildOptions().UnitsButton()); });
    // The watch logs in again with the model's password. The world still holds the one from the
    // start, so the login is refused and the phase goes to Stopped.
    panel.Model().GetAccount().password = "changed elsewhere";

    ASSERT_TRUE(world.ForgetSessions());
    ASSERT_TRUE(Pass(world, PastTwoMinuteRound));
    EXPECT_EQ(panel.Model().Watch().phase, WatchPhase::Stopped);
    EXPECT_EQ(section.Panel()->StatusText()->GetValue(),
              "Stopped: the password is no longer accepted. Log in again to go on watching "
              "your villages.");
    EXPECT_TRUE(section.IsShown());

    // With no watch to log in again, a read that meets the login form ends the session.
    section.Close();
    ASSERT_TRUE(WaitUntil([&] { return OpenSectionWindow(ui_.Context()) == nullptr; }));
    prompts_.messages.clear();
    ClickButton(panel.BuildOptions().BuildingsButton());
    ASSERT_EQ(prompts_.messages.size(), 1u);
    // Unlike the box shown while a watch is there to log in, this one promises nothing, and the
    // login page follows.
    EXPECT_EQ(prompts_.messages[0].message, "Your game session has ended. Please log in again.");
    EXPECT_EQ(panel.CurrentPage(), LOGIN_PAGE);
    EXPECT_EQ(panel.Watch().Watch(), nullptr);
}

TEST_F(WatchWorldTest, ABoxOrAnOperationOfThePlayersHoldsTheRoundBack) {
    GameWorldProcess world(GameWorldFile("watch.json"), {"--frozen"});
    MainPanel& panel = StartBot(world, "Refresh:2;\n");
    // Starts as true, so the check also fails when the callback is not run.
    bool busyDuringTheBox = true;
    prompts_.onMessage = [&](const ShownMessage&) {
        // Both clocks move while the box is open, which makes a round due. Pass is not used, as it
        // would also run the watch's work to its end, and the test wants the state at this moment.
        world.Advance(PastTwoMinuteRound);
        scheduler_->Advance(PastTwoMinuteRound);
        busyDuringTheBox = Watch(panel).Busy();
    };
    ui_.Context().prompts.ShowMessage("Replace the queue?", "Message", wxOK);
    EXPECT_FALSE(busyDuringTheBox);
    EXPECT_TRUE(Watch(panel).Busy()) << "the round that fell due begins as the box goes";
    // The first round has to end here; otherwise a busy watch during the operation could be left
    // over from it.
    ASSERT_TRUE(scheduler_->RunUntil([&] { return !Watch(panel).Busy(); }));

    bool busyDuringTheOperation = true;
    // Serves as probe and as Cancel: it makes a round due, notes whether the watch began it, and
    // then ends the operation.
    progress_.cancelWhen = [&] {
        world.Advance(PastTwoMinuteRound);
        scheduler_->Advance(PastTwoMinuteRound);
        busyDuringTheOperation = Watch(panel).Busy();
        return true;  // the user presses Cancel
    };
    // The work does nothing but wait to be cancelled, so it cannot finish before cancelWhen has
    // taken its reading.
    ui_.Context().runner.Run<int>(
        &panel, {"Load", "Loading..."},
        [](ProgressObserver&, const CancelToken& cancel) {
            while (!cancel.IsCancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return 0;
        },
        [](int&, RunningOperation&) {});
    EXPECT_FALSE(busyDuringTheOperation);
    EXPECT_TRUE(Watch(panel).Busy());
    ASSERT_TRUE(scheduler_->RunUntil([&] { return !Watch(panel).Busy(); }));
}

TEST_F(WatchWorldTest, APlayersReadWaitsForTheRoundUnderWay) {
    GameWorldProcess world(GameWorldFile("watch.json"), {"--frozen"});
    MainPanel& panel = StartBot(world, "Refresh:2;\n");
    ChooseVillage(panel, 3);
    world.Advance(PastTwoMinuteRound);
    // Advance starts the round that is due but leaves it unfinished, unlike Pass, so the clicks
    // below fall in the middle of it.
    scheduler_->Advance(PastTwoMinuteRound);
    ASSERT_TRUE(Watch(panel).Busy());

    ClickButton(panel.BuildOptions().ResourcesButton());
    ClickButton(panel.BuildOptions().ResourcesButton());  // waits with the first, once
    EXPECT_TRUE(panel.Watch().ReadWaiting());
    EXPECT_EQ(OpenSectionWindow(ui_.Context()), nullptr);
    ASSERT_TRUE(scheduler_->RunUntil([&] { return OpenSectionWindow(ui_.Context()) != nullptr; }));
    EXPECT_FALSE(panel.Watch().ReadWaiting());
    // Gives a second window, had both clicks been kept, the chance to open before the count.
    PumpEvents();
    EXPECT_EQ(ui_.Context().sectionWindows.Open().size(), 1u);
}

// Alicetown's Wood: 750 of 800 at 30 an hour in the world file; an hour and 42 minutes on, full.
TEST_F(WatchWorldTest, AStoreFilledByTheWorldsClockIsToldOnceNamingTheVillage) {
    NotificationBus bus;
    KeepRunningWhenTheSessionBusCloses();
    // At 30 an hour, 1.7 hours add 51: 750 + 51 = 801, which the store's size cuts to 800. So the
    // store is full from the start, and the stock checked below reads "800".
    GameWorldProcess world(GameWorldFile("small.json"), {"--advance", "1.7", "--frozen"});
    MainPanel& panel = StartBot(world, "", "alice", "s3cret pass&word", true);
    SectionWindow& section =
        OpenSection(panel, 0, [&] { ClickButton(panel.BuildOptions().ResourcesButton()); });

    ASSERT_TRUE(Pass(world, 12 * 60 + 1));
    const std::string told = "Alicetown: Wood is full\tThe Wood store of Alicetown is full.";
    const auto toldOfAlicetown = [&] {
        size_t count = 0;
        for (const std::string& line : bus.Received()) count += line == told;
        return count;
    };
    ASSERT_TRUE(WaitUntil([&] { return toldOfAlicetown() == 1; }, 10000));
    EXPECT_EQ(section.Panel()->StatusText()->GetValue().utf8_string(),
              "The Wood store of Alicetown is full.");
    EXPECT_EQ(section.Panel()->ShownVillage().stocks[0].amount, "800");

    // Another stretch of the same length meets a store that is still full; a count that stays at 1
    // shows the notice is not repeated.
    ASSERT_TRUE(Pass(world, 12 * 60 + 1));
    const size_t received = bus.Received().size();
    PumpEvents();
    EXPECT_EQ(bus.Received().size(), received);
    EXPECT_EQ(toldOfAlicetown(), 1u) << "a store that stays full is told once";
}

}  // namespace
