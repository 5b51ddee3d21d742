/*
 * Checks what a section window shows and how it reacts, by building a real window over a model and
 * reading its controls back. Open fills the model with an account, then creates the main frame and
 * the section window over it; the tests then drive the panel through the model's calls or through
 * Tick, which stands in for the minute timer. The model must be logged in before the window is
 * created, because the window takes its village from it. Expected numbers rest on the sample
 * account's first village, so a change there changes most of the texts here.
 */
#include "ui/section/section_window.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <filesystem>

#include "base/clock.h"
#include "gui/gui_test_support.h"
#include "gui/section_test_support.h"
#include "gui/widget_inspection.h"
#include "session/flows.h"
#include "session/session_model.h"
#include "ui/section/build_queue_panel.h"
#include "ui/section/overview_page.h"
#include "ui/section/section_panel.h"
#include "ui/section/selected_village.h"
#include "ui/section/status_line.h"
#include "ui/section/stocks_panel.h"
#include "ui/section/villages_panel.h"

namespace {

// The resource line of the sample account's first village before the first tick. Entries are
// joined by five spaces, with the population last, and comparisons are exact.
const char* const SampleLine =
    "Wood: 750/800     Clay: 420/800     Iron: 310/800     Wheat: 600/800     Population: 85/228";

/// A hidden plain frame as the main window and a section window opened over it.
class SectionWindowTest : public testing::Test {
protected:
    // The path is relative, so the folder lands in the current directory. The queue file read back
    // further down is expected inside it.
    void SetUp() override { std::filesystem::create_directory("Queues"); }
    // Runs before the fixture's members are destroyed, so the windows are gone while the model and
    // the UI context they were given still exist.
    void TearDown() override {
        DestroyAllTopLevelWindows();
        // The log is one object for the whole test program; errors left in it would be seen by the
        // next test.
        TestLog::Instance().errors.clear();
    }

    // Takes the account by value, so a test can go on using its own copy. A second call only
    // overwrites the two window pointers: the earlier windows stay until they are closed or all
    // top-level windows are destroyed.
    SectionWindow* Open(Account account, Section section,
                        const wxString& title = "Quorvel Bot - Resources") {
        mainWindow_ = new wxFrame(nullptr, wxID_ANY, "Quorvel Bot - Build Options");
        // Must come before the window is created, which shows the village the model has selected
        // at that moment.
        LogIn(model_, account);
        frame_ = new SectionWindow(ui_.Context(), mainWindow_, title, section, model_,
                                   wxDefaultPosition, wxSize(840, 520));
        frame_->Show(true);
        frame_->Centre();
        mainWindow_->Hide();
        return frame_;
    }
    SectionPanel& Panel() { return *frame_->Panel(); }
    // Reads the label with its mnemonic markup resolved, so an escaped ampersand comes back as a
    // single one, as the user sees it.
    std::string ResourceLine() { return Panel().ResourceLine()->GetLabelText().utf8_string(); }
    // Hands a timer event straight to the panel. ProcessEvent runs the handler before it returns,
    // so the new stocks can be checked at once, without waiting out the real interval of a minute.
    void Tick() {
        wxTimerEvent tick(Panel().Ticker());
        Panel().GetEventHandler()->ProcessEvent(tick);
    }

    ScopedWorkingDirectory dir_;
    // Declared before ui_, which is built from it, and so destroyed after it.
    RecordingPrompts prompts_;
    TestUi ui_{prompts_};
    SessionModel model_;
    // Both frames belong to wxWidgets, which deletes them; the pointers dangle once a closed
    // window's deferred destruction has run.
    wxFrame* mainWindow_ = nullptr;
    SectionWindow* frame_ = nullptr;
};

TEST_F(SectionWindowTest, ShowsTheModelsChosenVillage) {
    Account account = SampleAccount();
    // Index 1 instead of the first village, so a window that ignored the model's selection would
    // show the wrong header.
    account.selectedVillage = 1;
    Open(account, Section::Buildings);
    EXPECT_EQ(Panel().ShownVillage().name, account.villages[1].name);
    EXPECT_EQ(Panel().VillageIndex(), std::optional<size_t>(1));
    EXPECT_EQ(Panel().VillageHeader()->GetLabelText(), wxString::FromUTF8("Dörfchen (capital)"));
}

/// A round's reading of the village at `index`, with Wood at `wood`.
VillageReading ReadingOf(size_t index, const std::string& wood, UnixSeconds at) {
    VillageReading reading;
    reading.index = index;
    // The content is the first sample village whatever the index; only the index says which
    // village the reading is for.
    reading.village = SampleAccount().villages[0];
    reading.village.stocks[0].amount = wood;
    reading.at = at;
    return reading;
}

// A reading for the shown village replaces its stocks and clears the fractions; a reading for
// another village, or a failed one, leaves the stocks alone.
TEST_F(SectionWindowTest, EachReadingOfItsVillageRestartsTheTickerFromIt) {
    Open(SampleAccount(), Section::Resources);
    // Wood grows by 90 an hour, 1.5 a minute, so one tick turns 750 into 751 and leaves a fraction
    // of 0.5.
    Tick();
    // Without a fraction at this point, the check for zeros after the reading would prove nothing.
    ASSERT_NE(Panel().Carry()[0], 0.0);
    // Minutes since local midnight: 14 * 60 + 5 is 845, shown as 14:05.
    const UnixSeconds at = LocalMomentAt(WallClockNow(), 14 * 60 + 5);
    // Another village's reading leaves the window as it is.
    model_.ReadingArrived(ReadingOf(1, "10", at));
    // 751 is the tick's own result, so neither the account's 750 nor the foreign reading's 10 has
    // replaced it.
    EXPECT_EQ(Panel().ShownVillage().stocks[0].amount, "751");

    model_.ReadingArrived(ReadingOf(0, "612", at));
    EXPECT_EQ(Panel().ShownVillage().stocks[0].amount, "612");
    EXPECT_EQ(Panel().Carry(), TickCarry(4, 0.0));
    // Searching backwards from position 0 can only match at the start, so this checks the
    // beginning of the line alone.
    EXPECT_EQ(ResourceLine().rfind("Wood: 612/800", 0), 0u) << ResourceLine();
    EXPECT_EQ(Panel().LastReadText()->GetLabelText(), "Last read at 14:05");

    // 600 seconds later is 14:15. The failed reading still carries an amount of 1, which must not
    // reach the window: the status line names the failed attempt, while the last-read text keeps
    // the time of the last success.
    VillageReading failed = ReadingOf(0, "1", at + 600);
    failed.failure = {FailureKind::Connection, ""};
    model_.ReadingArrived(failed);
    EXPECT_EQ(Panel().ShownVillage().stocks[0].amount, "612");
    EXPECT_EQ(Panel().StatusText()->GetValue(),
              "Could not read the stocks at 14:15: the game server did not answer.");
    EXPECT_EQ(Panel().LastReadText()->GetLabelText(), "Last read at 14:05");
}

TEST_F(SectionWindowTest, TheStatusLineShowsWhereTheWatchStands) {
    Open(SampleAccount(), Section::Units);
    EXPECT_EQ(Panel().StatusText()->GetValue(), "");
    WatchState state;
    state.phase = WatchPhase::LoggingInAgain;
    model_.SetWatchState(state);
    EXPECT_EQ(Panel().StatusText()->GetValue(),
              wxString::FromUTF8("Logged out by the game server; logging in again\u2026"));
    state.phase = WatchPhase::Watching;
    // 21 * 60 + 40 is minute 1300 of the local day, shown as 21:40.
    state.loggedInAgainAt = LocalMomentAt(WallClockNow(), 21 * 60 + 40);
    model_.SetWatchState(state);
    EXPECT_EQ(Panel().StatusText()->GetValue(), "Logged in again at 21:40");
    // The same state object is passed on with its login time still set, so this also checks that
    // the stop reason takes precedence over it.
    state.phase = WatchPhase::Stopped;
    state.stopReason = StopReason::PasswordRefused;
    model_.SetWatchState(state);
    EXPECT_EQ(Panel().StatusText()->GetValue(), "Stopped: the password is no longer accepted");
}

// Ending the session cuts the window's tie to the model but not its ticker: the last stocks stay
// on show and go on being counted.
TEST_F(SectionWindowTest, AnEndedSessionLeavesTheWindowOpenWithWhatItShows) {
    Open(SampleAccount(), Section::Resources);
    model_.EndSession();
    EXPECT_TRUE(frame_->IsShown());
    // An empty index means the window no longer stands for a village of the model, so a reading
    // cannot match it by number.
    EXPECT_FALSE(Panel().VillageIndex());
    EXPECT_EQ(Panel().StatusText()->GetValue(), "Logged out: the stocks shown are the last read");
    // The next login's villages are not this window's.
    LogIn(model_, SampleAccount());
    model_.ReadingArrived(ReadingOf(0, "1", WallClockNow()));
    EXPECT_EQ(Panel().ShownVillage().stocks[0].amount, "750");
    Tick();
    EXPECT_EQ(Panel().ShownVillage().stocks[0].amount, "751");
}

// One section with its window title and the tab texts expected, in tab order.
struct SectionCase {
    Section section;
    const char* title;
    std::vector<const char*> pages;
};

// Test listings and failures show the window's title, not the case's bytes.
void PrintTo(const SectionCase& c, std::ostream* out) { *out << c.title; }

// Adds the parameter to the same fixture, so Open, Panel and the clean-up work unchanged for each
// case.
class SectionWindowPagesTest : public SectionWindowTest,
                               public testing::WithParamInterface<SectionCase> {};

TEST_P(SectionWindowPagesTest, HasTheSectionsPagesWithTheFirstSelected) {
    const SectionCase& c = GetParam();
    Open(SampleAccount(), c.section, c.title);
    EXPECT_EQ(frame_->GetTitle(), c.title);
    wxNotebook* notebook = Panel().Notebook();
    // Stops the test on a wrong count, since the loop and the positions counted from the end below
    // rely on it.
    ASSERT_EQ(notebook->GetPageCount(), c.pages.size());
    for (size_t page = 0; page < c.pages.size(); ++page)
        EXPECT_EQ(notebook->GetPageText(page), c.pages[page]);
    EXPECT_EQ(notebook->GetSelection(), 0);
    // The stocks and villages pages come last in each listed section: at 3 and 4 for Resources
    // with its five pages, at 0 and 1 for the other two.
    EXPECT_EQ(notebook->GetPage(notebook->GetPageCount() - 2), Panel().StocksPage());
    EXPECT_EQ(notebook->GetPage(notebook->GetPageCount() - 1), Panel().VillagesPage());
    // At least the room the pages were designed for, more where the window gives it.
    EXPECT_GE(notebook->GetSize().x, 800);
    EXPECT_GE(notebook->GetSize().y, 360);
}

INSTANTIATE_TEST_SUITE_P(
    SectionWindow, SectionWindowPagesTest,
    testing::Values(SectionCase{Section::Resources,
                                "Quorvel Bot - Resources",
                                {"Resources Overview", "Resources Build Queue", "Upgrades",
                                 "Stocks", "Villages"}},
                    SectionCase{
                        Section::Buildings, "Quorvel Bot - Buildings", {"Stocks", "Villages"}},
                    SectionCase{Section::Units, "Quorvel Bot - Units", {"Stocks", "Villages"}}),
    [](const testing::TestParamInfo<SectionCase>& info) {
        // "Quorvel Bot - Resources" names the case "Resources".
        const std::string title = info.param.title;
        // GoogleTest accepts only letters, digits and underscores in a case name and needs each to
        // be unique, so the whole title with its spaces and dash could not be used.
        return title.substr(title.rfind(' ') + 1);
    });

TEST_F(SectionWindowTest, ResourcesHasTheOverviewAndTheQueueEditor) {
    Open(SampleAccount(), Section::Resources);
    EXPECT_EQ(Panel().Notebook()->GetPage(0), Panel().Overview());
    EXPECT_EQ(Panel().Notebook()->GetPage(1), Panel().QueuePage());
    // The order counts too: the vector is compared element by element with the choice's entries.
    EXPECT_EQ(ChoiceTexts(Panel().QueuePage()->TypeChoice()),
              (std::vector<std::string>{"Woodcutter", "Clay Pit", "Iron Mine", "Wheat Field"}));
    // Two texts and the store forecast.
    EXPECT_EQ(Panel().Overview()->GetChildren().size(), 3u);
    EXPECT_EQ(Panel().SectionNote(), nullptr);
}

TEST_F(SectionWindowTest, BuildingsAndUnitsShowTheStocksAndSayWhereFieldsArePlanned) {
    const struct {
        Section section;
        const char* title;
    } sections[] = {{Section::Buildings, "Quorvel Bot - Buildings"},
                    {Section::Units, "Quorvel Bot - Units"}};
    // Both sections run through one body; the trace puts the title into a failure's output to tell
    // which pass it came from.
    for (const auto& s : sections) {
        SCOPED_TRACE(s.title);
        Open(SampleAccount(), s.section, s.title);
        // No field editor and no empty overview: these sections read the stocks alone.
        EXPECT_EQ(Panel().QueuePage(), nullptr);
        EXPECT_EQ(Panel().Overview(), nullptr);
        EXPECT_EQ(Panel().UpgradesPage(), nullptr);
        ASSERT_NE(Panel().SectionNote(), nullptr);
        EXPECT_TRUE(Panel().SectionNote()->IsShown());
        EXPECT_TRUE(LabelsNothingBut(Panel().SectionNote(), nullptr)) << "it names no control";
        EXPECT_EQ(Panel().SectionNote()->GetLabelText(),
                  "This section shows the village's stocks only; the Resources section plans "
                  "the resource fields.");
        EXPECT_EQ(ResourceLine(), SampleLine);
        EXPECT_FALSE(Panel().StocksPage()->FactsText()->GetValue().empty());
        // Closing asks nothing: there are no rows to lose.
        wxWeakRef<wxFrame> window(frame_);
        // A close that is not forced may be vetoed, so this is the path on which a question to the
        // user could appear. Destruction is deferred, hence the event pump before the reference is
        // checked.
        frame_->Close(false);
        PumpEvents();
        EXPECT_FALSE(window);
        EXPECT_TRUE(prompts_.questions.empty());
    }
}

TEST_F(SectionWindowTest, UnknownSectionAddsNoPage) {
    // A value that is none of the sections used here still opens a window, but the notebook stays
    // empty, without even the stocks and villages pages.
    Open(SampleAccount(), static_cast<Section>(7));
    EXPECT_EQ(Panel().Notebook()->GetPageCount(), 0u);
}

TEST_F(SectionWindowTest, ShowsTheVillageHeaderTheStockLineAndTheButtons) {
    Open(SampleAccount(), Section::Resources);
    EXPECT_EQ(Panel().VillageHeader()->GetLabelText(), "Hillfort");
    EXPECT_EQ(Panel().VillageHeader()->GetFont().GetPointSize(), 15);
    EXPECT_EQ(Panel().VillageHeader()->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(Panel().ResourceLine()->GetFont().GetPointSize(), 10);
    EXPECT_EQ(ResourceLine(), SampleLine);
    wxButton* back = Panel().BackButton();
    wxButton* exit = Panel().ExitButton();
    ASSERT_TRUE(back && exit);
    EXPECT_EQ(back->GetLabelText(), "Back to Build Options");
    EXPECT_EQ(exit->GetLabelText(), "Exit");
    EXPECT_TRUE(frame_->IsShown());
    EXPECT_FALSE(mainWindow_->IsShown());
}

TEST_F(SectionWindowTest, ShowsTheSelectedVillageAndGameTextAsIs) {
    Account account = SampleAccount();
    // One stock instead of four, with an ampersand in its name. In a label an unescaped one would
    // be read as a mnemonic and vanish. The line shows the third and fourth strings, amount and
    // capacity, as 5/800.
    account.villages[1].stocks = {{"Holz & Co", "0", "5", "800"}};
    // This is the figure after the slash of the population, giving 240/9.
    account.villages[1].cropProduction = "9";
    account.selectedVillage = 1;
    Open(account, Section::Resources);
    EXPECT_EQ(Panel().VillageHeader()->GetLabelText().utf8_string(), "Dörfchen (capital)");
    EXPECT_EQ(ResourceLine(), "Holz & Co: 5/800     Population: 240/9");
}

// The timer must repeat and must send its events to the panel, since Tick delivers its event to
// that same handler.
TEST_F(SectionWindowTest, TickerRunsEveryMinuteOwnedByThePanel) {
    Open(SampleAccount(), Section::Resources);
    EXPECT_TRUE(Panel().Ticker().IsRunning());
    EXPECT_EQ(Panel().Ticker().GetInterval(), 60000);
    EXPECT_FALSE(Panel().Ticker().IsOneShot());
    EXPECT_EQ(Panel().Ticker().GetOwner(), &Panel());
    // One fraction for each stock, all zero until the first tick.
    EXPECT_EQ(Panel().Carry(), (std::vector<double>{0.0, 0.0, 0.0, 0.0}));
}

// A tick adds a sixtieth of the hourly rate and shows whole units, keeping the rest for the next
// tick. Wheat loses 0.75 a minute: after one tick the rest is -0.75 and 600 stays, after two it is
// -1.5, so 599 is shown and -0.5 kept, then -1.25 gives 598 and -1.0 gives 597.
TEST_F(SectionWindowTest, EachTickAdvancesTheStocksAndTheLine) {
    Open(SampleAccount(), Section::Resources);
    // Wood 90/h: +1, +2, +1, +2; Clay 60/h: +1; Iron 30/h: 0, 1; Wheat -45/h: 0, -1, -1, -1.
    const char* expected[] = {
        "Wood: 751/800     Clay: 421/800     Iron: 310/800     Wheat: 600/800     Population: "
        "85/228",
        "Wood: 753/800     Clay: 422/800     Iron: 311/800     Wheat: 599/800     Population: "
        "85/228",
        "Wood: 754/800     Clay: 423/800     Iron: 311/800     Wheat: 598/800     Population: "
        "85/228",
        "Wood: 756/800     Clay: 424/800     Iron: 312/800     Wheat: 597/800     Population: "
        "85/228",
    };
    for (const char* line : expected) {
        Tick();
        EXPECT_EQ(ResourceLine(), line);
    }
    // The stored amount moves along with the label, as the next tick counts on from it.
    EXPECT_EQ(Panel().ShownVillage().stocks[0].amount, "756");
}

TEST_F(SectionWindowTest, StocksStopAtCapacity) {
    Account account = SampleAccount();
    // One below capacity: the first tick would give 800.5, so it stops at 800, and the second tick
    // must not go past it.
    account.villages[0].stocks[0].amount = "799";
    account.villages[0].stocks[1].amount = "900";  // above capacity: drops to it
    Open(account, Section::Resources);
    Tick();
    Tick();
    EXPECT_EQ(ResourceLine(),
              "Wood: 800/800     Clay: 800/800     Iron: 311/800     Wheat: 599/800     "
              "Population: 85/228");
}

// The panel ticks a copy of the village, so the estimates never get into the model's account.
TEST_F(SectionWindowTest, TicksChangeOnlyThePanelsOwnCopy) {
    Account account = SampleAccount();
    Open(account, Section::Resources);
    Tick();
    EXPECT_EQ(model_.GetAccount().villages[0].stocks[0].amount, "750");
    // The overview page keeps the values it was built with.
    EXPECT_NE(Panel().Overview()->SummaryText()->GetValue().Find("90 Wood"), wxNOT_FOUND);
}

TEST_F(SectionWindowTest, FewerThanFourStocksAreShownAndTickedAsTheyAre) {
    Account account = SampleAccount();
    // The panel must go by the number of stocks it has and not assume four: two ticks give Wood +3
    // and Clay +2, and no entries are added.
    account.villages[0].stocks.resize(2);
    Open(account, Section::Resources);
    EXPECT_EQ(ResourceLine(), "Wood: 750/800     Clay: 420/800     Population: 85/228");
    Tick();
    Tick();
    EXPECT_EQ(ResourceLine(), "Wood: 753/800     Clay: 422/800     Population: 85/228");
    EXPECT_EQ(Panel().ShownVillage().stocks.size(), 2u);
}

TEST_F(SectionWindowTest, VillageWithoutStocksShowsOnlyThePopulation) {
    Account account = SampleAccount();
    // With no stock in front of it, the population stands alone, without a leading separator.
    account.villages[0].stocks.clear();
    Open(account, Section::Resources);
    EXPECT_EQ(ResourceLine(), "Population: 85/228");
    Tick();
    EXPECT_EQ(ResourceLine(), "Population: 85/228");
}

TEST_F(SectionWindowTest, NoValidSelectedVillageShowsEmptyContent) {
    // Both values lie past the end of the village list. The second is the largest 32-bit number,
    // where adding one would wrap round to 0 and seem valid.
    for (uint32_t selected : {3u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(selected);
        Account account = SampleAccount();
        account.selectedVillage = selected;
        Open(account, Section::Resources);
        EXPECT_EQ(Panel().VillageHeader()->GetLabelText(), "");
        EXPECT_EQ(ResourceLine(), "");
        // The ticker must cope with having no village: the line stays empty and does not turn into
        // a population of nothing.
        Tick();
        EXPECT_EQ(ResourceLine(), "");
        EXPECT_EQ(Panel().Overview()->OverviewText()->GetValue(),
                  "Resource field : Level : Production / hour\n\n\n\n\n");
        BuildQueuePanel* page = Panel().QueuePage();
        // The field types are fixed, but the field numbers and levels come from the village, so
        // they stay empty even after a type is chosen.
        Choose(page->TypeChoice(), "Woodcutter");
        EXPECT_TRUE(ChoiceTexts(page->NumberChoice()).empty());
        EXPECT_TRUE(ChoiceTexts(page->LevelChoice()).empty());
        Click(page->SetActiveButton());
        EXPECT_EQ(ReadTextFile("Queues/QUEUE_RESOURCES_ACTIVE"), "");
        // Open replaces the pointers in the next pass, so this pass's windows are removed here.
        DestroyAllTopLevelWindows();
    }
}

TEST_F(SectionWindowTest, BackAndTheCloseBoxShowTheMainWindowAndEndTheSection) {
    for (bool viaBackButton : {true, false}) {
        SCOPED_TRACE(viaBackButton ? "Back to Build Options" : "close box");
        Open(SampleAccount(), Section::Resources);
        wxWeakRef<wxFrame> section(frame_);
        // The ticker belongs to the panel, so this reference holds only until the window is
        // destroyed. It may be asked after the close, but not after the events are pumped.
        wxTimer& ticker = Panel().Ticker();
        ASSERT_TRUE(ticker.IsRunning());
        if (viaBackButton)
            ClickButton(frame_->Panel()->BackButton());
        else
            frame_->Close(false);
        EXPECT_FALSE(ticker.IsRunning());  // stopped before the deferred destruction
        EXPECT_TRUE(mainWindow_->IsShown());
        PumpEvents();
        EXPECT_FALSE(section);
        // Only the section window has closed itself; the main frame, shown again, would otherwise
        // stay around in the next pass.
        DestroyAllTopLevelWindows();
    }
}

// Nothing of the ticked estimate survives a close: the second window starts from the account's
// amounts with zero fractions.
TEST_F(SectionWindowTest, ReopeningStartsAgainFromTheAccount) {
    Account account = SampleAccount();
    Open(account, Section::Resources);
    Tick();
    frame_->Close(false);
    PumpEvents();
    Open(account, Section::Resources);
    EXPECT_EQ(ResourceLine(), SampleLine);
    EXPECT_EQ(Panel().Carry(), (std::vector<double>{0.0, 0.0, 0.0, 0.0}));
}

TEST_F(SectionWindowTest, ExitEndsTheProgram) {
    Open(SampleAccount(), Section::Resources);
    // The click is passed as a callback, so that it happens while the helper watches for the
    // loop's end.
    EXPECT_TRUE(EndsTheMainLoop([this] { ClickButton(frame_->Panel()->ExitButton()); }));
}

}  // namespace
