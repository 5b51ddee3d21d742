// The whole road against the local world with its clock running: log in,
// open Resources on a village whose store has filled, get one desktop notice,
// read again on time and keep every reading.
// Like every test with a session bus of its own, run one per process (ctest does).
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include <filesystem>

#include "app/main_frame.h"
#include "base/clock.h"
#include "gui/gui_test_support.h"
#include "gui/widget_inspection.h"
#include "session/config_reader.h"
#include "session/stock_history.h"
#include "support/game_world_process.h"
#include "support/notification_bus.h"
#include "ui/main/main_panel.h"
#include "ui/section/section_panel.h"
#include "ui/section/section_window.h"

namespace {

SectionWindow* OpenSectionWindow() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* frame = dynamic_cast<SectionWindow*>(window)) return frame;
    return nullptr;
}

/// The one history file the run wrote (beside the folder's lock file).
std::vector<StockReading> OnlyHistory() {
    std::vector<StockReading> readings;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(HistoryFolderName))
        if (entry.path().filename() != HistoryLockName) files.push_back(entry.path());
    EXPECT_EQ(files.size(), 1u);
    if (files.size() != 1) return readings;
    std::string error;
    StockHistory().Read(files[0].stem().string(), readings, error);
    return readings;
}

}  // namespace

// Wood: 750 of 800 at 30 an hour in the world file; an hour and 42 minutes on, it is full.
TEST(WatchWorld, AStoreFilledByTheWorldsClockBringsOneNotice) {
    NotificationBus bus;
    KeepRunningWhenTheSessionBusCloses();
    ScopedWorkingDirectory dir;
    RecordingPrompts prompts;
    RecordingProgressFactory progress;
    TestUi ui{prompts, progress};
    GameWorldProcess world(GameWorldFile("small.json"), {"--advance", "1.7"});
    PrepareAutoLoginFolder(world.port());
    UnixSeconds now = WallClockNow();
    SetWallClockSource([&] { return now; });
    struct RealClockAfter {
        ~RealClockAfter() {
            DestroyAllTopLevelWindows();
            SetWallClockSource({});
        }
    } realClockAfter;

    auto* frame = new MainFrame(ui.Context(), "Quorvel Bot", wxDefaultPosition, wxSize(320, 320),
                                ReadConfig());
    MainPanel& panel = *frame->Panel();
    ChooseRow(panel.VillageSelection().Villages(), 0);
    PumpEvents();
    ClickButton(panel.VillageSelection().SelectVillageButton());
    ASSERT_EQ(panel.CurrentPage(), BUILD_OPTIONS_PAGE);
    ClickButton(panel.BuildOptions().ResourcesButton());
    SectionWindow* section = OpenSectionWindow();
    ASSERT_NE(section, nullptr);
    SectionPanel& tabs = *section->Panel();
    ASSERT_NE(tabs.Watch(), nullptr);
    const std::string name = tabs.GetAccount().SelectedVillage().name;
    EXPECT_EQ(tabs.GetAccount().SelectedVillage().stocks[0].amount, "800");

    ASSERT_TRUE(bus.WaitForCount(1));
    EXPECT_EQ(bus.Received(),
              std::vector<std::string>{"Wood is full\tThe Wood store of " + name + " is full."});

    // The next read, on the test's clock: the store is still full, and that was told.
    now += 12 * 60 + 1;
    tabs.Watch()->CheckRefresh();
    ASSERT_TRUE(WaitUntil([&] { return !tabs.Watch()->Schedule().UnderWay(); }, 10000));
    EXPECT_EQ(tabs.LastReadText()->GetLabelText(), "Last read at " + LocalClockText(now));
    const std::vector<StockReading> history = OnlyHistory();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[1].amount[0], 800);
    EXPECT_EQ(history[1].capacity[0], 800);
    EXPECT_EQ(bus.Received().size(), 1u);  // notices go out before the read ends

    // Another window on the village tells nothing new.
    section->Close(true);
    PumpEvents();
    ClickButton(panel.BuildOptions().ResourcesButton());
    ASSERT_NE(OpenSectionWindow(), nullptr);
    EXPECT_EQ(bus.Received().size(), 1u);
}

// A world that starts again on the same port knows no session: the next read
// meets the login form.
TEST(WatchWorld, ASessionTheWorldForgotEndsTheUsualWayOnce) {
    ScopedWorkingDirectory dir;
    RecordingPrompts prompts;
    RecordingProgressFactory progress;
    TestUi ui{prompts, progress};
    auto world = std::make_unique<GameWorldProcess>(GameWorldFile("small.json"),
                                                    std::vector<std::string>{"--frozen"});
    const uint16_t port = world->port();
    PrepareAutoLoginFolder(port);
    UnixSeconds now = WallClockNow();
    SetWallClockSource([&] { return now; });
    struct RealClockAfter {
        ~RealClockAfter() {
            DestroyAllTopLevelWindows();
            SetWallClockSource({});
        }
    } realClockAfter;

    auto* frame = new MainFrame(ui.Context(), "Quorvel Bot", wxDefaultPosition, wxSize(320, 320),
                                ReadConfig());
    MainPanel& panel = *frame->Panel();
    ChooseRow(panel.VillageSelection().Villages(), 0);
    PumpEvents();
    ClickButton(panel.VillageSelection().SelectVillageButton());
    ClickButton(panel.BuildOptions().BuildingsButton());
    wxWeakRef<SectionWindow> section(OpenSectionWindow());
    ASSERT_TRUE(section);
    prompts.messages.clear();

    world.reset();
    GameWorldProcess restarted(GameWorldFile("small.json"),
                               {"--frozen", "--port", std::to_string(port)});
    ASSERT_EQ(restarted.port(), port);
    now += 12 * 60 + 1;
    section->Panel()->Watch()->CheckRefresh();
    ASSERT_TRUE(WaitUntil([&] { return !section && panel.CurrentPage() == LOGIN_PAGE; }, 10000));
    PumpEvents();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, "Quorvel Bot - Session Ended");
    EXPECT_EQ(prompts.messages[0].message, "Your game session has ended. Please log in again.");
    EXPECT_TRUE(frame->IsShown());
    EXPECT_TRUE(panel.Model().SessionCookie().empty());
    EXPECT_TRUE(HoldsWindowFocus(panel.Login().LoginButton())) << "the window is back with a focus";
}
