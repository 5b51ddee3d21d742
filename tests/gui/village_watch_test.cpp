// The section window's watch: stocks read again on time, in the background,
// kept in the history; failures in the status line; the session's end once.
// The notification tests each start a session bus of their own, which the
// notification library keeps for the rest of the process: run them one per
// process, as ctest does.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/clock.h"
#include "gui/gui_test_support.h"
#include "session/program_settings.h"
#include "session/stock_history.h"
#include "support/notification_bus.h"
#include "support/scripted_server.h"
#include "ui/desktop_notice.h"
#include "ui/operation_runner.h"
#include "ui/section/section_panel.h"
#include "ui/section/section_window.h"

namespace {

/// 2026-12-15T14:05:00Z
constexpr UnixSeconds Opened = 1797343500;
/// Past the longest wait of a ten-minute refresh (ten minutes and a fifth).
constexpr UnixSeconds PastLongestWait = 12 * 60 + 1;

// Reads in binary mode, so the bytes reach the client exactly as stored. A file that cannot be
// opened gives an empty string and no failure here.
std::string PageFile(const std::string& name) {
    std::ifstream in(std::string(QUORVEL_TEST_DATA_DIR) + "/game/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// There is no Content-Length, so the end of the connection marks the end of the body. That is why
// the tests pair this with AnswerAndClose.
std::string HttpAnswer(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n" + body;
}

// A page with a password field in place of the stocks: the tests use it as the answer that makes
// the watch report the session's end.
const char* const LoginFormPage =
    "<html><form action=\"dorf1.php\"><input type=\"password\" name=\"pw\"></form></html>\n";

class VillageWatchTest : public testing::Test {
protected:
    VillageWatchTest() {
        // The lambda reads now_ at each call, so a test moves the program's time by changing now_,
        // and time stands still in between.
        SetWallClockSource([this] { return now_; });
    }
    ~VillageWatchTest() override {
        // Windows go while the clock, prompts_ and ui_ still exist. The clock source is replaced
        // next because its lambda holds this fixture, and the log is emptied so that errors do not
        // carry over to a later test in the same process.
        DestroyAllTopLevelWindows();
        SetWallClockSource({});
        TestLog::Instance().errors.clear();
    }

    /// A section window (Buildings) on the sample village, numbered 42, watched against
    /// the server.
    SectionPanel& OpenWatched(ScriptedServer& server, int refreshMinutes = 10,
                              const char* woodAmount = nullptr) {
        Account account = SampleAccount();
        // The history is kept under this id, and History() reads it back with the same one.
        account.SelectedVillageRef().id = "42";
        if (woodAmount) account.SelectedVillageRef().stocks[0].amount = woodAmount;
        mainWindow_ = new wxFrame(nullptr, wxID_ANY, "Quorvel Bot - Build Options");
        frame_ =
            new SectionWindow(ui_.Context(), mainWindow_, "Quorvel Bot - Buildings",
                              Section::Buildings, account, wxDefaultPosition, wxSize(840, 520));
        mainWindow_->Hide();
        WatchSetup setup;
        setup.server.address = server.Address();
        setup.server.limits.connectMs = 2000;
        setup.server.limits.receiveIdleMs = 5000;
        setup.sessionCookie = "sess=abc";
        setup.refreshMinutes = refreshMinutes;
        // Counts the ends, so a test can tell one from several, then closes the window with force,
        // which no close handler can veto. The panel reference and frame_ must not be used once
        // the window has been destroyed.
        setup.sessionEnded = [this] {
            ++sessionEnds_;
            frame_->Close(true);
        };
        frame_->Panel()->WatchVillage(setup);
        return *frame_->Panel();
    }
    std::string Status() { return frame_->Panel()->StatusText()->GetLabelText().utf8_string(); }
    std::string LastRead() { return frame_->Panel()->LastReadText()->GetLabelText().utf8_string(); }
    /// Lets the clock pass the wait and asks the watch to read.
    void TimeForARead(SectionPanel& panel) {
        now_ += PastLongestWait;
        // Asking directly spares the test a real wait for the watch's timer. The clock has moved
        // on even when the watch declines to read, so a later CheckRefresh alone can start the
        // overdue read.
        panel.Watch()->CheckRefresh();
    }
    bool ReadEnded(SectionPanel& panel) {
        // Also true when no read was ever started, so a test that needs proof of a read checks the
        // connection count or the status as well.
        return WaitUntil([&] { return !panel.Watch()->Schedule().UnderWay(); });
    }
    std::vector<StockReading> History() {
        std::vector<StockReading> readings;
        std::string error;
        StockHistory().Read("42", readings, error);
        return readings;
    }

    // The order matters: members are destroyed in reverse, so ui_ goes before the prompts_ and
    // progress_ it was given, and the working folder outlasts them all.
    ScopedWorkingDirectory dir_;
    RecordingPrompts prompts_;
    RecordingProgressFactory progress_;
    TestUi ui_{prompts_, progress_};
    UnixSeconds now_ = Opened;
    wxFrame* mainWindow_ = nullptr;
    SectionWindow* frame_ = nullptr;
    int sessionEnds_ = 0;
};

}  // namespace

TEST_F(VillageWatchTest, ReadsTheStocksAgainOnTimeAndTheTickerStartsFromThem) {
    ScriptedServer server(
        {ServerAction::AnswerAndClose(HttpAnswer(PageFile("resource_page.html")))});
    SectionPanel& panel = OpenWatched(server);
    EXPECT_EQ(LastRead(), "Last read at " + LocalClockText(Opened));
    ASSERT_EQ(History().size(), 1u);  // the opening reading

    // A hand-made timer event gives exactly one tick without waiting. It leaves a fraction of wood
    // in Carry, which the read must later clear.
    wxTimerEvent tick(panel.Ticker());
    panel.GetEventHandler()->ProcessEvent(tick);
    EXPECT_NE(panel.Carry()[0], 0.0);
    // Not before the shortest wait (ten minutes less a fifth).
    now_ += 8 * 60 - 1;
    // The shortest wait is 600 - 120 = 480 seconds and only 479 have passed. TimeForARead then
    // adds 721, which makes 1200, well past the longest wait of 720.
    panel.Watch()->CheckRefresh();
    EXPECT_FALSE(panel.Watch()->Schedule().UnderWay());

    TimeForARead(panel);
    EXPECT_EQ(Status(), "Reading\xE2\x80\xA6");
    ASSERT_TRUE(ReadEnded(panel));
    EXPECT_EQ(server.ConnectionCount(), 1u);
    // With a start position of 0, rfind can match only at the very beginning, so this is a test
    // for a prefix.
    EXPECT_EQ(server.Received(0).rfind("GET /dorf1.php HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(server.Received(0).find("Cookie: sess=abc"), std::string::npos);

    const Village& village = panel.GetAccount().SelectedVillage();
    // Wood is 750 in the sample village too, as the failed read below shows, so this line alone
    // does not prove that the page was taken over.
    EXPECT_EQ(village.stocks[0].amount, "750");
    EXPECT_EQ(village.stocks[1].amount, "500");
    EXPECT_EQ(village.stocks[1].production, "40");
    // The new amounts replace the ticker's estimate, so the fractions gathered since the last read
    // must start from zero again.
    EXPECT_EQ(panel.Carry(), TickCarry(4, 0.0));
    EXPECT_EQ(panel.ResourceLine()->GetLabelText().utf8_string().rfind("Wood: 750/800", 0), 0u);
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(LastRead(), "Last read at " + LocalClockText(now_));
    ASSERT_EQ(History().size(), 2u);
    EXPECT_EQ(History()[1].amount[1], 500);
    EXPECT_EQ(History()[1].time, now_);
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(VillageWatchTest, AFailedReadShowsInTheStatusLineAndTriesAgainLater) {
    ScriptedServer server({ServerAction::CloseAtOnce()});
    SectionPanel& panel = OpenWatched(server);
    TimeForARead(panel);
    ASSERT_TRUE(ReadEnded(panel));
    // The clock stands still after the failure, so now_ is still the time named in the message,
    // and the next time comes from the schedule itself.
    const std::string next = LocalClockText(panel.Watch()->Schedule().NextAt());
    const std::string at = "Could not read the stocks at " + LocalClockText(now_) + ": ";
    const std::string end = "; trying again at " + next + ".";
    EXPECT_EQ(Status().rfind(at, 0), 0u) << Status();
    // Stops the test unless there is text between the two parts. It also keeps the subtraction
    // below from wrapping round when the status is shorter than the expected end.
    ASSERT_GT(Status().size(), at.size() + end.size()) << Status();  // a reason between
    EXPECT_EQ(Status().substr(Status().size() - end.size()), end) << Status();
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(panel.GetAccount().SelectedVillage().stocks[0].amount, "750");
    EXPECT_EQ(History().size(), 1u);
    EXPECT_GT(panel.Watch()->Schedule().NextAt(), now_);
}

TEST_F(VillageWatchTest, ASessionThatEndedIsHandedOnOnceAndReadingStops) {
    ScriptedServer server({ServerAction::AnswerAndClose(HttpAnswer(LoginFormPage))});
    SectionPanel& panel = OpenWatched(server);
    wxWeakRef<SectionWindow> frame(frame_);
    TimeForARead(panel);
    // Status() is evaluated only if the wait fails, which means that no session end has closed the
    // window yet.
    ASSERT_TRUE(WaitUntil([&] { return sessionEnds_ > 0; })) << Status();
    EXPECT_TRUE(WaitUntil([&] { return !frame; }));
    // Gives a second report of the end the chance to arrive before the count is checked.
    PumpEvents();
    EXPECT_EQ(sessionEnds_, 1);
    EXPECT_EQ(server.ConnectionCount(), 1u);
    EXPECT_TRUE(prompts_.messages.empty());  // the box is the session end's own
}

TEST_F(VillageWatchTest, WaitsWhileABoxIsOpen) {
    ScriptedServer server(
        {ServerAction::AnswerAndClose(HttpAnswer(PageFile("resource_page.html")))});
    SectionPanel& panel = OpenWatched(server);
    // Starts as true, so the test fails if the callback never runs.
    bool startedDuringTheBox = true;
    // Runs inside ShowMessage, while the box counts as open, and makes a read overdue at that
    // moment.
    prompts_.onMessage = [&](const ShownMessage&) {
        TimeForARead(panel);
        startedDuringTheBox = panel.Watch()->Schedule().UnderWay();
    };
    ui_.Context().prompts.ShowMessage("Replace the queue?", "Message", wxYES_NO);
    EXPECT_FALSE(startedDuringTheBox);
    // Once the box is gone, the next look starts the read.
    panel.Watch()->CheckRefresh();
    EXPECT_TRUE(panel.Watch()->Schedule().UnderWay());
    ASSERT_TRUE(ReadEnded(panel));
    EXPECT_EQ(server.ConnectionCount(), 1u);
}

TEST_F(VillageWatchTest, WaitsWhileAnOperationRunsAndItsCancelTouchesNoRead) {
    ScriptedServer server(
        {ServerAction::AnswerAndClose(HttpAnswer(PageFile("resource_page.html")))});
    SectionPanel& panel = OpenWatched(server);
    bool startedDuringTheOperation = true;
    // Called while the operation is running. Returning true cancels it, which is the only way out
    // of the work's loop below.
    progress_.cancelWhen = [&] {
        TimeForARead(panel);
        startedDuringTheOperation = panel.Watch()->Schedule().UnderWay();
        return true;  // the user presses Cancel
    };
    ui_.Context().runner.Run<int>(
        frame_, {"Load", "Loading..."},
        [](ProgressObserver&, const CancelToken& cancel) {
            while (!cancel.IsCancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return 0;
        },
        [](int&, RunningOperation&) {});
    EXPECT_FALSE(startedDuringTheOperation);
    EXPECT_EQ(server.ConnectionCount(), 0u);
    panel.Watch()->CheckRefresh();
    ASSERT_TRUE(ReadEnded(panel));
    // One connection shows that the read really ran after the operation, and that cancelling the
    // operation did not cancel the read.
    EXPECT_EQ(server.ConnectionCount(), 1u);
    EXPECT_EQ(Status(), "");
}

TEST_F(VillageWatchTest, ClosingTheWindowDuringAReadDropsItAndClosesTheConnection) {
    ScriptedServer server({ServerAction::StaySilent()});
    SectionPanel& panel = OpenWatched(server);
    TimeForARead(panel);
    // The window must be closed in the middle of a read, so the test first waits until the silent
    // server has the connection.
    ASSERT_TRUE(WaitUntil([&] { return server.ConnectionCount() == 1; }));
    wxWeakRef<SectionWindow> frame(frame_);
    frame_->Close(true);
    EXPECT_TRUE(WaitUntil([&] { return !frame; }));
    EXPECT_TRUE(server.AllConnectionsEnd(5000));
    PumpEvents();
    // History() does not use the window, so it still works here. Only the opening reading is left,
    // as the dropped read stored nothing.
    EXPECT_EQ(History().size(), 1u);
}

TEST_F(VillageWatchTest, ZeroMinutesReadsNothing) {
    ScriptedServer server(
        {ServerAction::AnswerAndClose(HttpAnswer(PageFile("resource_page.html")))});
    SectionPanel& panel = OpenWatched(server, 0);
    now_ += 24 * 60 * 60;
    // A whole day has passed and the watch is asked outright, so it is the setting of zero that
    // prevents the read, not the schedule's wait.
    panel.Watch()->CheckRefresh();
    EXPECT_FALSE(panel.Watch()->Schedule().UnderWay());
    EXPECT_FALSE(panel.Watch()->Timer().IsRunning());
    EXPECT_EQ(LastRead(), "Last read at " + LocalClockText(Opened));
}

// Wood 790 of 800 at 90 an hour: full in seven minutes.
TEST_F(VillageWatchTest, NoticesReachTheDesktopOnceEach) {
    // The bus has to be there before the window opens, because opening it already sends the first
    // notice.
    NotificationBus bus;
    KeepRunningWhenTheSessionBusCloses();
    ScriptedServer server({ServerAction::AnswerAndClose(HttpAnswer(LoginFormPage))});
    SectionPanel& panel = OpenWatched(server, 10, "790");
    // The missing 10 wood at 90 an hour take 400 seconds, which is shown as 7 minutes, rounded up.
    // The bus gives title and text joined by a tab; the status line shows the text alone.
    const std::string full =
        "Wood is nearly full\tThe Wood store of Hillfort will be full in 7 min (at " +
        LocalClockText(Opened + 7 * 60) + ").";
    ASSERT_TRUE(bus.WaitForCount(1));
    EXPECT_EQ(bus.Received(), std::vector<std::string>{full});
    EXPECT_EQ(Status(), "The Wood store of Hillfort will be full in 7 min (at " +
                            LocalClockText(Opened + 7 * 60) + ").");
    // The same moment again, a minute on: nothing new.
    wxTimerEvent tick(panel.Ticker());
    panel.GetEventHandler()->ProcessEvent(tick);
    // The session's end comes next, and is the only other notice.
    TimeForARead(panel);
    ASSERT_TRUE(WaitUntil([&] { return sessionEnds_ > 0; }));
    ASSERT_TRUE(bus.WaitForCount(2));
    // Comparing the whole list checks the order and also that the tick above sent no second notice
    // about the wood.
    EXPECT_EQ(bus.Received(),
              (std::vector<std::string>{full,
                                        "Game session ended\tThe game session ended; log "
                                        "in again to go on watching Hillfort."}));
}

TEST_F(VillageWatchTest, NotifyMeOffKeepsTheDesktopQuietAndIsRemembered) {
    NotificationBus bus;
    KeepRunningWhenTheSessionBusCloses();
    {
        ScriptedServer server({ServerAction::CloseAtOnce()});
        SectionPanel& panel = OpenWatched(server);
        EXPECT_TRUE(panel.NotifyBox()->GetValue());  // on by default
        panel.NotifyBox()->SetValue(false);
        // SetValue changes the box without sending an event, so the click is built and delivered
        // by hand for the panel to store the choice.
        wxCommandEvent click(wxEVT_CHECKBOX, panel.NotifyBox()->GetId());
        click.SetInt(0);
        panel.NotifyBox()->GetEventHandler()->ProcessEvent(click);
        EXPECT_FALSE(ProgramSettings::Load().Notify());
        EXPECT_EQ(ReadTextFile("config.ini"), "");  // the user's file is not touched
        // The window goes before the server it watches leaves the scope, and the second window
        // then has to load the stored choice.
        DestroyAllTopLevelWindows();
    }
    ScriptedServer server({ServerAction::AnswerAndClose(HttpAnswer(LoginFormPage))});
    // With 800 of 800 the store is full on opening, so a notice would be due at once if the box
    // were on.
    SectionPanel& panel = OpenWatched(server, 10, "800");
    EXPECT_FALSE(panel.NotifyBox()->GetValue());
    EXPECT_EQ(Status(), "The Wood store of Hillfort is full.");
    // With the box on again, the session's end is the first notice to arrive.
    panel.NotifyBox()->SetValue(true);
    TimeForARead(panel);
    ASSERT_TRUE(WaitUntil([&] { return sessionEnds_ > 0; }));
    ASSERT_TRUE(bus.WaitForCount(1));
    // A single notice, the session's end, shows that the full store was never announced on the
    // desktop.
    EXPECT_EQ(bus.Received().size(), 1u);
    EXPECT_EQ(bus.Received()[0].rfind("Game session ended\t", 0), 0u);
}

TEST_F(VillageWatchTest, WithoutANotificationServerTheStatusLineTells) {
    NotificationBus bus(false);
    KeepRunningWhenTheSessionBusCloses();
    // The false result tells the caller that nobody showed the notice.
    EXPECT_FALSE(ShowDesktopNotice({"Wood is full", "The Wood store of Hillfort is full."}));
    ScriptedServer server({ServerAction::CloseAtOnce()});
    OpenWatched(server, 10, "800");
    EXPECT_EQ(Status(), "The Wood store of Hillfort is full.");
    EXPECT_TRUE(prompts_.messages.empty());
    // A desktop without a notification server is a normal case: neither a message box nor a logged
    // error may come of it.
    EXPECT_TRUE(TestLog::Instance().errors.empty());
}
