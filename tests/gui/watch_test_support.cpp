/*
 * Sets up and drives a bot for the watch tests. StartBot writes the configuration and settings
 * before it builds the main window, OpenSection opens a village's section window through the
 * caller's action, and Pass moves the game world and the bot's scheduler on together. StartBot
 * must come first, since it sets the panel whose watch Pass waits for. The helpers that return
 * references throw when there is nothing to refer to.
 */
#include "gui/watch_test_support.h"

#include <wx/button.h>
#include <wx/choice.h>

#include <filesystem>
#include <stdexcept>

#include "app/main_frame.h"
#include "gui/section_test_support.h"
#include "gui/widget_inspection.h"
#include "session/config_reader.h"
#include "session/program_settings.h"
#include "support/game_world_process.h"
#include "ui/main/main_panel.h"
#include "ui/section/build_queue_panel.h"
#include "ui/section/section_window.h"
#include "ui/section/section_windows.h"
#include "ui/ui_context.h"

WatchedBotTest::WatchedBotTest(bool testClock) {
    // In real time scheduler_ stays empty, so Pass, which dereferences it, needs a fixture made
    // with testClock true.
    if (!testClock) return;
    scheduler_.emplace(WallClockNow());
    ui_.Context().watchScheduler = &*scheduler_;
}

// The body runs before the members are destroyed, so the windows go while the scheduler they point
// to still exists.
WatchedBotTest::~WatchedBotTest() { DestroyAllTopLevelWindows(); }

MainPanel& WatchedBotTest::StartBot(GameWorldProcess& world, const std::string& extra,
                                    const std::string& user, const std::string& password,
                                    bool notify) {
    std::filesystem::create_directory("Logs");
    std::filesystem::create_directory("Queues");
    // The extra text comes last and must end its own entries, as "Refresh:2;\n" does.
    WriteTextFile("config.ini", "Username:" + user + ";\nPassword:" + password +
                                    ";\nAutologin:true;\nServer:127.0.0.1:" +
                                    std::to_string(world.port()) + ";\n" + extra);
    ProgramSettings settings = ProgramSettings::Load();
    settings.SetNotify(notify);
    std::string error;
    if (!settings.Save(error)) throw std::runtime_error(error);
    auto* frame = new MainFrame(ui_.Context(), "Quorvel Bot", wxDefaultPosition, wxSize(320, 320),
                                ReadConfig());
    panel_ = frame->Panel();
    return *panel_;
}

void WatchedBotTest::ChooseVillage(MainPanel& panel, int row) {
    ChooseRow(panel.VillageSelection().Villages(), row);
    PumpEvents();
    ClickButton(panel.VillageSelection().SelectVillageButton());
    ASSERT_EQ(panel.CurrentPage(), BUILD_OPTIONS_PAGE);
}

// Takes the first window of the open list, so it expects no other section window to be open
// beforehand.
SectionWindow& WatchedBotTest::OpenSection(MainPanel& panel, int row,
                                           const std::function<void()>& open) {
    ChooseVillage(panel, row);
    open();
    SectionWindow* section = OpenSectionWindow(ui_.Context());
    if (!section) throw std::runtime_error("no section window opened");
    // Resources reads its build pages in the window, holding the rounds until they are in.
    OperationHost& operations = ui_.Context().operations;
    if (!WaitUntil([&] { return operations.BackgroundCount() == 0; }))
        throw std::runtime_error("the section window's read did not end");
    return *section;
}

AccountWatch& WatchedBotTest::Watch(MainPanel& panel) {
    if (!panel.Watch().Watch()) throw std::runtime_error("nothing is watched");
    return *panel.Watch().Watch();
}

bool WatchedBotTest::Pass(GameWorldProcess& world, int64_t seconds) {
    // The world moves first, so that requests set off by the scheduler meet a server already at
    // the new time.
    if (!world.Advance(seconds)) return false;
    scheduler_->Advance(seconds);
    return scheduler_->RunUntil([this] { return !Watch(*panel_).Busy(); });
}

SectionWindow* OpenSectionWindow(UiContext& context) {
    const std::vector<SectionWindow*> open = context.sectionWindows.Open();
    return open.empty() ? nullptr : open.front();
}

// Each list is read after the choice before it, so entries that depend on that choice are current.
void AddFirstRow(BuildQueuePanel* queue) {
    Choose(queue->TypeChoice(), ChoiceTexts(queue->TypeChoice()).at(0));
    Choose(queue->LevelChoice(), ChoiceTexts(queue->LevelChoice()).back());
    Choose(queue->NumberChoice(), ChoiceTexts(queue->NumberChoice()).at(0));
    Click(queue->AddButton());
}

std::string LastSwitchedVillage(const std::string& worldLog) {
    const std::string text = ReadTextFile(worldLog);
    // The last match counts: after "newdid=401" and then "newdid=403&" the result is "403". Digits
    // that end the log work too, as npos minus start still reaches past the end.
    const size_t at = text.rfind("newdid=");
    if (at == std::string::npos) return "";
    const size_t start = at + 7;
    return text.substr(start, text.find_first_not_of("0123456789", start) - start);
}
