#pragma once
// The bot against a local world with the account watch on the test's clock:
// the main window logs in by itself at start, and the test moves the watch's
// clock and the world's on together.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/clock.h"
#include "gui/gui_test_support.h"
#include "support/manual_scheduler.h"

class AccountWatch;
class BuildQueuePanel;
class GameWorldProcess;
class MainPanel;
class SectionWindow;
struct UiContext;

class WatchedBotTest : public testing::Test {
protected:
    /// With the test's clock, the watch's scheduler stands at the clock's now and
    /// moves when the test moves it; without, the watch runs on the toolkit's timers.
    explicit WatchedBotTest(bool testClock = true);
    ~WatchedBotTest() override;

    /// Writes config.ini for the user with auto-login and the `extra` lines, sets
    /// "Notify me", then opens the main window, which logs in.
    MainPanel& StartBot(GameWorldProcess& world, const std::string& extra,
                        const std::string& user = "cora",
                        const std::string& password = "tended fields", bool notify = false);
    /// Chooses the village's row and makes it the active one: the build options page follows.
    void ChooseVillage(MainPanel& panel, int row);
    /// ChooseVillage, then `open` (a section button), then the window that opened.
    SectionWindow& OpenSection(MainPanel& panel, int row, const std::function<void()>& open);
    AccountWatch& Watch(MainPanel& panel);
    /// Moves the world's clock and the watch's on by `seconds` (timers run at their
    /// time), then lets the watch's work end; false when it did not in time.
    bool Pass(GameWorldProcess& world, int64_t seconds);

    ScopedWorkingDirectory dir_;
    RecordingPrompts prompts_;
    RecordingProgressFactory progress_;
    TestUi ui_{prompts_, progress_};
    std::optional<ManualScheduler> scheduler_;
    MainPanel* panel_ = nullptr;
};

/// The context's section window open now, if any.
SectionWindow* OpenSectionWindow(UiContext& context);
/// Adds a row of the first type, its first level and first field number.
void AddFirstRow(BuildQueuePanel* queue);
/// The village number of the last switch the world's request log shows ("" for none).
std::string LastSwitchedVillage(const std::string& worldLog);
