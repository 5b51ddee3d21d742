// Long operations keep the window alive: the event loop runs during network
// waits, Cancel at every request leaves everything as it was, and every way a
// request can go wrong ends in a clear box and a usable window.
#include <gtest/gtest.h>
#include <poll.h>
#include <wx/button.h>
#include <wx/progdlg.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <atomic>
#include <filesystem>
#include <new>
#include <ostream>

#include "app/main_frame.h"
#include "gui/gui_test_support.h"
#include "gui/widget_inspection.h"
#include "session/config_reader.h"
#include "support/free_port.h"
#include "support/game_world_process.h"
#include "support/scripted_server.h"
#include "ui/main/main_panel.h"
#include "ui/main/village_list.h"
#include "ui/operation_runner.h"
#include "ui/section/section_window.h"

namespace {

/// Counts its own ticks; proof that the event loop runs.
class TickCounter : public wxTimer {
public:
    // The event loop calls this on the GUI thread, the thread that handles the button click, so a
    // plain int is enough. If the thread were blocked in a network wait, the count would stand
    // still.
    void Notify() override { ++ticks; }
    int ticks = 0;
};

// Walks wxWidgets' own list of top-level windows, which also holds hidden ones, so a section
// window that was created but not shown counts as open too.
bool SectionWindowOpen() {
    for (wxWindow* window : wxTopLevelWindows)
        if (dynamic_cast<SectionWindow*>(window)) return true;
    return false;
}

/// What the user can see of the main panel, to compare before and after.
struct PanelState {
    // Copies the values, so a snapshot taken before a click doesn't change with the panel. Fields
    // are counted for the first village alone, and the test for an empty list comes first because
    // indexing an empty vector is undefined; an account without villages gives 0 fields.
    explicit PanelState(MainPanel& panel)
        : page(panel.CurrentPage()),
          history(panel.PageHistory()),
          cookie(panel.Model().SessionCookie()),
          villages(panel.Model().GetAccount().villages.size()),
          selected(panel.Model().GetAccount().selectedVillage),
          fields(panel.Model().GetAccount().villages.empty()
                     ? 0
                     : panel.Model().GetAccount().villages[0].fields.size()) {}
    // Villages and fields are compared by their number, not their content: a village added or a
    // field list filled by a cancelled operation shows up, a renamed village doesn't.
    bool operator==(const PanelState& other) const {
        return page == other.page && history == other.history && cookie == other.cookie &&
               villages == other.villages && selected == other.selected && fields == other.fields;
    }
    int page;
    std::deque<int> history;
    std::string cookie;
    size_t villages;
    uint32_t selected;
    size_t fields;
};

/// A main window logged in to a frozen local world, on the build options page
/// with the first village selected.
class LongOperationTest : public testing::Test {
protected:
    LongOperationTest() : world_(GameWorldFile("small.json"), {"--frozen"}) {}

    // Needs the port of the running world, which the constructor has started by now, and has to
    // come before ReadConfig() in StartOnBuildOptions().
    void SetUp() override { PrepareAutoLoginFolder(world_.port()); }
    void TearDown() override { DestroyAllTopLevelWindows(); }

    // Takes the frame through login, row choice and Select Village against the real local world.
    // Tests swap the server address or limits after this returns, so these first requests aren't
    // touched by the trouble they set up. The login is expected to be over when the frame's
    // constructor returns, as the village list is used on the next line.
    MainPanel& StartOnBuildOptions() {
        frame_ = new MainFrame(ui_.Context(), "Quorvel Bot", wxDefaultPosition, wxSize(320, 320),
                               ReadConfig());
        MainPanel& panel = *frame_->Panel();
        ChooseRow(panel.VillageSelection().Villages(), 0);
        // Lets the events of the row choice be handled before the button is pressed; Select
        // Village waits for a chosen row.
        PumpEvents();
        ClickButton(panel.VillageSelection().SelectVillageButton());
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function must
        // return a reference.
        EXPECT_EQ(panel.CurrentPage(), BUILD_OPTIONS_PAGE);
        // Forgets the boxes and progress dialogs of the way here, so that a test expecting exactly
        // one box, or none, counts its own operation alone.
        prompts_.messages.clear();
        progress_.opened.clear();
        return panel;
    }

    /// The window can be used again: nothing busy, nothing disabled, the main window shown.
    void ExpectUsable() {
        EXPECT_FALSE(wxIsBusy());
        EXPECT_TRUE(frame_->Panel()->Context().runner.IsIdle());
        EXPECT_TRUE(frame_->IsShown());
        EXPECT_TRUE(frame_->IsEnabled());
        EXPECT_FALSE(SectionWindowOpen());
        // A test that uses the real dialogs records none here, and back() on an empty list would
        // be undefined.
        if (!progress_.opened.empty()) {
            EXPECT_TRUE(progress_.opened.back().closed);
        }
    }

    // The count is asserted before index 0 is read. The text may be any part of the message, while
    // the style has to match exactly: an error box with OK alone that stays on top.
    void ExpectOneBoxSaying(const wxString& text) {
        ASSERT_EQ(prompts_.messages.size(), 1u);
        EXPECT_NE(prompts_.messages[0].message.find(text), wxString::npos)
            << prompts_.messages[0].message;
        EXPECT_EQ(prompts_.messages[0].style, wxOK | wxICON_ERROR | wxSTAY_ON_TOP);
    }

    ScopedWorkingDirectory dir_;
    GameWorldProcess world_;
    RecordingPrompts prompts_;
    RecordingProgressFactory progress_;
    // Built from references to the two recorders, so it is declared after them: members are
    // constructed in this order and destroyed in reverse, and the recorders outlive it.
    TestUi ui_{prompts_, progress_};
    // Not owned here: TearDown destroys the top-level windows while the fixture's members still
    // exist.
    MainFrame* frame_ = nullptr;
};

TEST_F(LongOperationTest, EventLoopRunsWhileARequestWaitsAndCancelEndsIt) {
    MainPanel& panel = StartOnBuildOptions();
    ScriptedServer silent({ServerAction::StaySilent()});
    // The login ran against the world; from here on requests go to the silent server, so the next
    // click hangs until something ends it.
    panel.Model().Server().address = silent.Address();
    TickCounter timer;
    // Ten ticks at 10 ms mean the loop must go on running for roughly 100 ms of the wait before
    // Cancel is pressed.
    timer.Start(10);
    // Cancel is pressed only after the timer has fired while the request waits.
    progress_.cancelWhen = [&] { return timer.ticks >= 10; };
    const PanelState before(panel);
    // Returns when the operation is over, so the checks below can follow directly. The event loop
    // that drives the timer and cancelWhen runs inside this call.
    ClickButton(panel.BuildOptions().ResourcesButton());
    timer.Stop();

    EXPECT_GE(timer.ticks, 10);
    EXPECT_TRUE(prompts_.messages.empty()) << "Cancel shows no box";
    EXPECT_TRUE(before == PanelState(panel));
    EXPECT_TRUE(silent.AllConnectionsEnd()) << "the connection is closed";
    ExpectUsable();
}

// The buttons a cancel step presses.
wxButton* SelectVillageButton(MainPanel& panel) {
    return panel.VillageSelection().SelectVillageButton();
}
wxButton* ResourcesButton(MainPanel& panel) { return panel.BuildOptions().ResourcesButton(); }
wxButton* BuildingsButton(MainPanel& panel) { return panel.BuildOptions().BuildingsButton(); }
wxButton* UnitsButton(MainPanel& panel) { return panel.BuildOptions().UnitsButton(); }

struct CancelStep {
    const char* name;
    // A function and not a button, because the parameters are made before any panel exists; the
    // test calls it with its own panel.
    wxButton* (*button)(MainPanel&);
    size_t answeredFirst;  ///< requests the world answers before the silent one
};

// GoogleTest finds this overload by its name and prints the step's name in failures; without it
// the struct would appear as raw bytes.
void PrintTo(const CancelStep& c, std::ostream* out) { *out << c.name; }

class CancelStepTest : public LongOperationTest, public testing::WithParamInterface<CancelStep> {};

TEST_P(CancelStepTest, LeavesEverythingAsItWasWithoutABox) {
    MainPanel& panel = StartOnBuildOptions();
    const CancelStep& step = GetParam();
    // A proxy of the world would be closer to life; the scripted server plays the
    // world's pages for the first requests and then stays silent.
    std::vector<ServerAction> script;
    // The answer carries no Content-Length, so its body lasts until the connection closes, which
    // is why it goes with AnswerAndClose.
    const std::string resourcePage =
        "HTTP/1.1 200 OK\r\n\r\n<a href=\"spieler.php?uid=1\">me</a>"
        "<map name=\"rx\"><area href=\"build.php?id=1\">"
        "<area href=\"build.php?id=2\"></map>\n";
    // With answeredFirst at 0 this adds nothing, and the silent action is the whole script: the
    // very first request hangs.
    for (size_t i = 0; i < step.answeredFirst; ++i)
        script.push_back(ServerAction::AnswerAndClose(resourcePage));
    script.push_back(ServerAction::StaySilent());
    ScriptedServer server(script);
    panel.Model().Server().address = server.Address();
    wxButton* button = step.button(panel);
    // Select Village sits on the page before this one. The step back comes before the snapshot, so
    // it belongs to the starting state and isn't taken for a change made by the cancelled
    // operation.
    if (button == panel.VillageSelection().SelectVillageButton())
        ClickButton(panel.BuildOptions().BackButton());
    const PanelState before(panel);
    // True once the silent request has connected: with answeredFirst 0, at the first connection.
    // Cancelling earlier would leave the wait itself untested.
    progress_.cancelWhen = [&] { return server.ConnectionCount() > step.answeredFirst; };

    ClickButton(button);

    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_TRUE(before == PanelState(panel));
    // A retry or a follow-up request after Cancel would open one more connection, for example 2
    // where 1 is expected.
    EXPECT_EQ(server.ConnectionCount(), step.answeredFirst + 1) << "nothing is sent after Cancel";
    EXPECT_TRUE(server.AllConnectionsEnd());
    ExpectUsable();
}

INSTANTIATE_TEST_SUITE_P(
    Steps, CancelStepTest,
    testing::Values(CancelStep{"SelectVillageOverview", SelectVillageButton, 0},
                    CancelStep{"ResourcesResourcePage", ResourcesButton, 0},
                    CancelStep{"Buildings", BuildingsButton, 0},
                    CancelStep{"Units", UnitsButton, 0}),
    [](const testing::TestParamInfo<CancelStep>& info) { return info.param.name; });

TEST_F(LongOperationTest, CancelDuringTheSwitchKeepsTheVillageSelectionPage) {
    MainPanel& panel = StartOnBuildOptions();
    ClickButton(panel.BuildOptions().BackButton());
    // Row 1, while village 0 is still the selected one from the start. The two must differ, or the
    // check that the earlier choice stays would prove nothing.
    ChooseRow(panel.VillageSelection().Villages(), 1);
    PumpEvents();
    // The overview links the chosen village; the switch request then meets silence.
    const std::string name = panel.Model().GetAccount().villages[1].name;
    // The first connection gets an overview whose link text is the name the model holds for the
    // chosen village, so the link can be found; its id 302 must then come back in the second
    // request, which gets no answer.
    ScriptedServer server(
        {ServerAction::AnswerAndClose("HTTP/1.1 200 OK\r\n\r\n<a href=\"spieler.php?uid=1\">me</a>"
                                      "<table><tr><td>Merchants</td></tr><tr><td><a "
                                      "href=\"dorf1.php?newdid=302\">" +
                                      name + "</a></td></tr></table>\n"),
         ServerAction::StaySilent()});
    panel.Model().Server().address = server.Address();
    const PanelState before(panel);
    // Waits for the second connection, so Cancel falls into the switch request and not into the
    // overview before it.
    progress_.cancelWhen = [&] { return server.ConnectionCount() >= 2; };
    ClickButton(panel.VillageSelection().SelectVillageButton());

    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_TRUE(before == PanelState(panel));
    EXPECT_EQ(panel.CurrentPage(), VILLAGE_SELECTION_PAGE);
    EXPECT_EQ(panel.Model().GetAccount().selectedVillage, 0u) << "the earlier choice stays";
    // Received() counts connections from 0, so 1 is the switch request. The space after 302 ends
    // the path: an id such as 3021 would not match.
    EXPECT_NE(server.Received(1).find("GET /dorf1.php?newdid=302 "), std::string::npos);
    EXPECT_TRUE(server.AllConnectionsEnd());
    ExpectUsable();
}

TEST_F(LongOperationTest, CancelDuringATlsHandshakeWithASilentServerEndsWithoutABox) {
    MainPanel& panel = StartOnBuildOptions();
    // The server takes the connection and never answers the client's hello.
    ScriptedServer silent({ServerAction::StaySilent()});
    // The last value turns TLS on; the server itself speaks none and just holds the connection, so
    // the client is stuck in the handshake before any HTTP is sent.
    panel.Model().Server().address = {"127.0.0.1", silent.Port(), true};
    // A box would mean the limit, not Cancel, ended it.
    panel.Model().Server().limits.connectMs = 60000;
    progress_.cancelWhen = [&] { return silent.ConnectionCount() >= 1; };
    const PanelState before(panel);
    ClickButton(panel.BuildOptions().ResourcesButton());

    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_TRUE(before == PanelState(panel));
    EXPECT_EQ(silent.ConnectionCount(), 1u);
    EXPECT_TRUE(silent.AllConnectionsEnd()) << "the connection is closed";
    ExpectUsable();
}

TEST_F(LongOperationTest, RealProgressDialogCancelButtonStopsTheLogin) {
    ScriptedServer silent({ServerAction::StaySilent()});
    // Has to be written before ReadConfig() below. It names the silent server in place of the
    // world, so the automatic login hangs until it is cancelled.
    WriteTextFile("config.ini", "Username:alice;\nPassword:pw;\nAutologin:true;\nServer:" +
                                    silent.Address().host + ":" +
                                    std::to_string(silent.Address().port) + ";\n");
    TestUi realProgress(prompts_);  // the real dialogs for this test
    bool dialogShown = false;
    wxTimer presser;
    // The frame's constructor runs the login, so the test can't act until it returns. This handler
    // is called by the event loop in the meantime and looks for the dialog every 50 ms.
    presser.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxProgressDialog*>(window);
            // Holds off until the login has connected; otherwise Cancel could come before the
            // request, and no open connection would be there to be closed.
            if (!dialog || silent.ConnectionCount() == 0) continue;
            dialogShown = dialog->IsShown();
            auto* cancel = dynamic_cast<wxButton*>(dialog->FindWindow(wxID_CANCEL));
            if (!cancel) continue;
            // Sends the event a real press would send, with the button as its source. Command
            // events travel up to the parent, so the dialog gets it as well.
            wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
            click.SetEventObject(cancel);
            cancel->GetEventHandler()->ProcessEvent(click);
            // Keeps a later tick from pressing Cancel again on a dialog that is already ending.
            presser.Stop();
        }
    });
    presser.Start(50);
    // Auto-login against a silent server: the dialog's Cancel ends it.
    frame_ = new MainFrame(realProgress.Context(), "Quorvel Bot", wxDefaultPosition,
                           wxSize(320, 320), ReadConfig());
    // Covers the case where no dialog was ever found and the handler never stopped the timer;
    // stopping it twice does no harm.
    presser.Stop();
    MainPanel& panel = *frame_->Panel();

    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(panel.CurrentPage(), LOGIN_PAGE);
    EXPECT_TRUE(panel.Login().UserName()->IsShown());
    EXPECT_EQ(panel.Login().UserName()->GetValue(), "alice") << "fields filled from config.ini";
    EXPECT_EQ(panel.Login().Password()->GetValue(), "pw");
    EXPECT_TRUE(panel.Model().SessionCookie().empty());
    EXPECT_TRUE(silent.AllConnectionsEnd());
    ExpectUsable();
    DestroyAllTopLevelWindows();  // before the context they share
}

TEST_F(LongOperationTest, OversizedAnswerIsAClearBox) {
    MainPanel& panel = StartOnBuildOptions();
    ScriptedServer huge({ServerAction::AnswerAndClose("HTTP/1.1 200 OK\r\n\r\n" +
                                                      std::string(300 * 1024, 'x') + "\n")});
    panel.Model().Server().address = huge.Address();
    // The body is 300 KiB, or 307200 bytes, against a limit of 65536, so the limit is passed long
    // before the answer ends.
    panel.Model().Server().limits.maxAnswerBytes = 64 * 1024;
    ClickButton(panel.BuildOptions().ResourcesButton());
    ExpectOneBoxSaying("the game server's answer was too large");
    EXPECT_EQ(panel.CurrentPage(), BUILD_OPTIONS_PAGE);
    ExpectUsable();
}

TEST_F(LongOperationTest, TricklingServerHitsTheRequestDeadline) {
    MainPanel& panel = StartOnBuildOptions();
    ScriptedServer trickle(
        {ServerAction::Trickle("HTTP/1.1 200 OK\r\n\r\n" + std::string(1000, 'x'), 20)});
    panel.Model().Server().address = trickle.Address();
    // The limit is for the request as a whole: the trickle keeps delivering something, so a limit
    // on the silence between two reads might never be reached.
    panel.Model().Server().limits.requestMs = 300;
    ClickButton(panel.BuildOptions().UnitsButton());
    ExpectOneBoxSaying("did not finish its answer within 300 milliseconds");
    ExpectUsable();
}

TEST_F(LongOperationTest, ProxyThatCannotBeReachedIsABoxOfItsOwnNamingTheEntry) {
    MainPanel& panel = StartOnBuildOptions();
    // Kept without user name and password, since that is how the box should name the proxy. The
    // full entry on the next line carries both, so a leak of ":pw" can be told apart.
    const std::string proxy = "127.0.0.1:" + std::to_string(FreeLoopbackPort());
    panel.Model().Server().proxy = {ProxySetting::Kind::Given, "socks5://ada:pw@" + proxy};
    ClickButton(panel.BuildOptions().UnitsButton());
    ExpectOneBoxSaying("through the proxy " + proxy + " named by the Proxy: entry of config.ini");
    EXPECT_EQ(prompts_.messages[0].caption, "Quorvel Bot - Proxy Error");
    EXPECT_EQ(prompts_.messages[0].message.find(":pw"), wxString::npos) << "no password shown";
    ExpectUsable();
}

TEST_F(LongOperationTest, PageShowingTheLoginFormLeavesTheLoginAgainToTheWatch) {
    MainPanel& panel = StartOnBuildOptions();
    ScriptedServer signedOut({ServerAction::AnswerAndClose(
        "HTTP/1.1 200 OK\r\n\r\n<form><input type=\"text\" name=\"name\">"
        "<input type=\"password\" name=\"password\"></form>\n")});
    panel.Model().Server().address = signedOut.Address();
    ClickButton(panel.BuildOptions().BuildingsButton());
    // The whole message is compared below, so its index must exist: anything but one box ends the
    // test here.
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].message,
              "The game server ended the session. Quorvel Bot is logging in again by itself; "
              "try again in a moment.");
    EXPECT_EQ(panel.CurrentPage(), BUILD_OPTIONS_PAGE);
    // The account stays as it was logged in, unlike when EndSession() clears it; the player
    // remains on the page and can press the button again.
    EXPECT_EQ(panel.Model().GetAccount().userName, "alice");
    EXPECT_TRUE(HoldsWindowFocus(panel.BuildOptions().BuildingsButton())) << "to try again";
    ExpectUsable();
}

/// The runner on its own, with work that throws.
class RunnerTest : public testing::Test {
protected:
    void TearDown() override { DestroyAllTopLevelWindows(); }

    void RunThrowing(std::function<int()> thrower) {
        restored_ = false;
        // The callbacks are, in order, the work, the presenting of its result and the restoring
        // afterwards. Work that throws has no result, so reaching the second one is a failure.
        // Run() returns when the operation is over, which lets callers read restored_ straight
        // after.
        ui_.Context().runner.Run<int>(
            nullptr, {"Test", "Working..."},
            [thrower](ProgressObserver&, const CancelToken&) { return thrower(); },
            [](int&, RunningOperation&) { ADD_FAILURE() << "nothing to present"; },
            [this] { restored_ = true; });
    }

    RecordingPrompts prompts_;
    RecordingProgressFactory progress_;
    TestUi ui_{prompts_, progress_};
    bool restored_ = false;
};

TEST_F(RunnerTest, AnythingThrownEndsInAClearBoxAndRestores) {
    struct Case {
        const char* name;
        std::function<int()> thrower;
        wxString text;
    };
    // The lambdas spell out "-> int" because one that just throws would be deduced as void and
    // would not fit std::function<int()>. The int 42 isn't a std::exception and has no what(), so
    // its box can't give a reason.
    const Case cases[] = {
        {"Unknown", []() -> int { throw 42; }, "Something went wrong: an unknown error."},
        {"Standard", []() -> int { throw std::runtime_error("disk on fire"); },
         "Something went wrong: disk on fire"},
        {"Memory", []() -> int { throw std::bad_alloc(); }, "ran out of memory"},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so earlier boxes are dropped. The recorded dialogs are
        // kept, and back() below picks the newest.
        prompts_.messages.clear();
        RunThrowing(c.thrower);
        ASSERT_EQ(prompts_.messages.size(), 1u) << c.name;
        EXPECT_NE(prompts_.messages[0].message.find(c.text), wxString::npos) << c.name;
        EXPECT_EQ(prompts_.messages[0].caption, "Quorvel Bot - Error");
        EXPECT_TRUE(restored_) << c.name;
        EXPECT_FALSE(wxIsBusy());
        EXPECT_TRUE(progress_.opened.back().closed);
        EXPECT_TRUE(ui_.Context().runner.IsIdle());
    }
}

TEST_F(RunnerTest, ThrowingWhilePresentingEndsInABox) {
    // The work succeeds with 1 and the throw comes from the presenting step, after the worker's
    // part is done. No restore callback is passed here.
    ui_.Context().runner.Run<int>(
        nullptr, {"Test", "Working..."}, [](ProgressObserver&, const CancelToken&) { return 1; },
        [](int&, RunningOperation&) { throw std::runtime_error("no window"); });
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_NE(prompts_.messages[0].message.find("no window"), wxString::npos);
    EXPECT_FALSE(wxIsBusy());
}

TEST_F(RunnerTest, OperationIsUnderWayUntilItsWorkEnds) {
    // The work waits until the GUI thread has looked, so the look falls inside it.
    const CancelToken looked;
    // Both start at the value that fails the checks below, so a look that never happened can't
    // pass for a good one.
    bool idleDuring = true;
    bool busyDuring = false;
    // Called on the GUI thread while the work waits. The token serves as a signal between the
    // threads: the worker holds a copy, and Cancel() on this one wakes it. Returning false leaves
    // the operation itself uncancelled, so it ends normally.
    progress_.cancelWhen = [&] {
        idleDuring = ui_.Context().runner.IsIdle();
        busyDuring = ui_.Context().busy.Any();
        looked.Cancel();
        return false;
    };
    ui_.Context().runner.Run<int>(
        nullptr, {"Test", "Working..."},
        [looked](ProgressObserver&, const CancelToken&) {
            // With -1 poll() has no time limit; the handle becomes readable when looked is
            // cancelled, and that lets the work finish.
            pollfd wait{looked.WakeHandle(), POLLIN, 0};
            poll(&wait, 1, -1);
            return 1;
        },
        [](int&, RunningOperation&) {});
    EXPECT_FALSE(idleDuring);
    EXPECT_TRUE(busyDuring) << "the player is busy: the watch's rounds wait";
    EXPECT_TRUE(ui_.Context().runner.IsIdle());
    EXPECT_FALSE(ui_.Context().busy.Any());
}

TEST_F(RunnerTest, StepsOfTheWorkerReachTheDisplayInOrder) {
    ui_.Context().runner.Run<int>(
        nullptr, {"Test", "Working..."},
        [](ProgressObserver& progress, const CancelToken&) {
            // Sends nine values, 10 to 90, then 95. The display should hold twelve: the runner
            // adds 0 at the start and 100 with "Done" at the end, and no quick step may be dropped
            // or swapped.
            for (int value = 10; value <= 90; value += 10) progress.Step(value, "");
            progress.Step(95, "Almost");
            return 1;
        },
        [](int& result, RunningOperation&) { EXPECT_EQ(result, 1); });
    ASSERT_EQ(progress_.opened.size(), 1u);
    EXPECT_EQ(progress_.opened[0].values,
              std::vector<int>({0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 95, 100}));
    EXPECT_EQ(progress_.opened[0].messages.back(), "Done");
}

}  // namespace
