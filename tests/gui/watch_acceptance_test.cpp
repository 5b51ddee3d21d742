// Watching every village all evening: sessions the game server forgets 100
// seconds after each login, a round every two minutes. The bot logs in again
// by itself, the Resources window keeps its unsaved rows, every village is
// read, the chosen village is the last one switched to, and the windows name
// every village. Once on the test's clock (the world's moved on with it), and
// once in real time, which takes minutes and is run by hand:
//
//     xvfb-run -a build/tests/gui_tests --gtest_also_run_disabled_tests
//         --gtest_filter='WatchAcceptanceInRealTime.*'   (on one line)
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/stattext.h>

#include <string>
#include <vector>

#include "gui/section_test_support.h"
#include "gui/watch_test_support.h"
#include "gui/widget_inspection.h"
#include "session/session_model.h"
#include "support/game_world_process.h"
#include "ui/main/main_panel.h"
#include "ui/main/village_list.h"
#include "ui/section/build_queue_panel.h"
#include "ui/section/section_panel.h"
#include "ui/section/section_window.h"
#include "ui/section/status_line.h"

namespace {

/// Southmoor, the third village of the watch world, is the player's choice.
constexpr int ChosenRow = 2;
constexpr const char* ChosenId = "403";

/// The evening's test: the world, the bot with Refresh:2, the chosen village's
/// Resources window with two rows not saved.
class Evening {
public:
    Evening(const std::string& folder, std::vector<std::string> worldOptions)
        : log_(folder + "/world.log"),
          world_(GameWorldFile("watch.json"), WithLog(std::move(worldOptions), log_)) {}

    std::string log_;
    GameWorldProcess world_;

private:
    static std::vector<std::string> WithLog(std::vector<std::string> options,
                                            const std::string& log) {
        options.insert(options.end(), {"--session-minutes", "1.67", "--log", log});
        return options;
    }
};

/// Every village read after the last login again, and the watch at rest.
bool EveryVillageReadAfterALoginAgain(const SessionModel& model, bool busy) {
    const WatchState& state = model.Watch();
    if (busy || state.loginsAgain < 1 || !state.loggedInAgainAt) return false;
    for (size_t i = 0; i < model.GetAccount().villages.size(); ++i) {
        const std::optional<UnixSeconds> readAt = model.StatusOf(i).readAt;
        if (!readAt || *readAt < *state.loggedInAgainAt) return false;
    }
    return true;
}

void CheckTheEvening(MainPanel& panel, SectionWindow& section, const std::string& log) {
    const SessionModel& model = panel.Model();
    EXPECT_GE(model.Watch().loginsAgain, 1);
    EXPECT_EQ(model.Watch().phase, WatchPhase::Watching);
    EXPECT_TRUE(section.IsShown());
    EXPECT_EQ(section.GetTitle(), "*Quorvel Bot - Resources");
    EXPECT_EQ(section.Panel()->QueuePage()->RowCount(), 2);
    EXPECT_EQ(section.Panel()->StatusText()->GetValue().substr(0, 19), "Logged in again at ");
    EXPECT_EQ(LastSwitchedVillage(log), ChosenId)
        << "the chosen village is the server's active one";
    // The windows name every village: the list of the main window, the chosen one's header.
    const Account& account = model.GetAccount();
    ASSERT_EQ(panel.VillageSelection().Villages()->GetItemCount(),
              static_cast<int>(account.villages.size()));
    for (size_t i = 0; i < account.villages.size(); ++i)
        EXPECT_EQ(panel.VillageSelection()
                      .Villages()
                      ->GetTextValue(static_cast<unsigned>(i), 1)
                      .utf8_string()
                      .rfind(account.villages[i].name, 0),
                  0u);
    EXPECT_NE(section.Panel()->VillageHeader()->GetLabelText().utf8_string().find(
                  account.villages[ChosenRow].name),
              std::string::npos);
}

/// The evening's start: the bot logged in with Refresh:2, the chosen village's
/// Resources window open with two rows not saved.
class EveningTest : public WatchedBotTest {
protected:
    explicit EveningTest(bool testClock) : WatchedBotTest(testClock) {}

    SectionWindow& StartTheEvening(GameWorldProcess& world) {
        MainPanel& panel = StartBot(world, "Refresh:2;\n");
        SectionWindow& section = OpenSection(
            panel, ChosenRow, [&] { ClickButton(panel.BuildOptions().ResourcesButton()); });
        AddFirstRow(section.Panel()->QueuePage());
        AddFirstRow(section.Panel()->QueuePage());
        prompts_.messages.clear();
        return section;
    }
    /// Two logins again, and every village read after the last.
    bool EveningDone() {
        return panel_->Model().Watch().loginsAgain >= 2 &&
               EveryVillageReadAfterALoginAgain(panel_->Model(), Watch(*panel_).Busy());
    }
};

class WatchAcceptance : public EveningTest {
public:
    WatchAcceptance() : EveningTest(true) {}
};

TEST_F(WatchAcceptance, AnEveningOfForgottenSessionsOnTheTestsClock) {
    Evening evening(dir_.Path(), {"--frozen"});
    SectionWindow& section = StartTheEvening(evening.world_);
    // Half a minute at a time: some rounds meet a session of their own login's age.
    for (int step = 0; step < 24 && !EveningDone(); ++step) ASSERT_TRUE(Pass(evening.world_, 30));
    CheckTheEvening(*panel_, section, evening.log_);
    EXPECT_GE(panel_->Model().Watch().loginsAgain, 2);
    EXPECT_TRUE(prompts_.messages.empty());
}

class WatchAcceptanceInRealTime : public EveningTest {
public:
    WatchAcceptanceInRealTime() : EveningTest(false) {}
};

TEST_F(WatchAcceptanceInRealTime, DISABLED_AnEveningOfForgottenSessions) {
    Evening evening(dir_.Path(), {});
    SectionWindow& section = StartTheEvening(evening.world_);
    // A round comes 96 to 144 seconds after the last; two logins again within eight minutes.
    ASSERT_TRUE(WaitUntil([&] { return EveningDone(); }, 8 * 60 * 1000));
    CheckTheEvening(*panel_, section, evening.log_);
    EXPECT_TRUE(prompts_.messages.empty());
}

}  // namespace
