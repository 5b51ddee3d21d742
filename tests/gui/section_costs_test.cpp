/*
 * Checks how upgrade prices, stocks and production turn into the texts a player reads: the
 * Upgrades list, the overview's stores and the queue editor's cost and time. Most tests log a
 * hand-made village in to the session model and open the section window on it, with the clock
 * fixed at 14:00. A tick moves that clock by a minute and then sends the panel its timer event, so
 * times can be checked without waiting. The last test opens the queue page by itself instead.
 */
#include <gtest/gtest.h>
#include <wx/dataview.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "base/clock.h"
#include "gui/gui_test_support.h"
#include "gui/section_test_support.h"
#include "session/session_model.h"
#include "ui/section/build_queue_panel.h"
#include "ui/section/overview_page.h"
#include "ui/section/section_panel.h"
#include "ui/section/section_window.h"
#include "ui/section/upgrades_panel.h"

namespace {

using Texts = std::vector<std::string>;
// The value is the number of columns and serves as a loop bound; the last column itself has index
// 7.
constexpr int Column = 8;  // the list's "Affordable" column is the last

/// A field whose build page said what its next level costs and takes.
ResourceField PricedField(const std::string& type, int id, int level,
                          std::array<std::optional<int64_t>, 4> cost,
                          std::optional<int64_t> seconds) {
    ResourceField field = FieldOf(type, id, level);
    // The third value ties the price to the level the field has now. Once a plan has raised the
    // field past that level, the price no longer applies and a dash is shown.
    field.upgrade = {cost, seconds, field.level};
    return field;
}

/// Wood one short of the first woodcutter's cost and growing 60 an hour; one
/// field for each of the other answers.
Village CostVillage() {
    Village village;
    village.name = "Hillfort";
    village.population = "40";
    village.cropProduction = "50";
    // Each stock is name, production per hour, amount held and capacity.
    village.stocks = {{"Wood", "60", "99", "800"},
                      {"Clay", "0", "500", "800"},
                      {"Iron", "120", "500", "800"},
                      {"Wheat", "-60", "30", "800"}};
    // Each field leads to another answer. Field 1 lacks one wood, which 60 an hour bring in a
    // minute. The clay pit needs 10 of each, all in store. The iron mine needs 600 clay, but 500
    // are held and production is 0. The wheat field needs 900 iron, more than the 800 the store
    // can hold. The last field has no price at all.
    village.fields = {PricedField("Woodcutter", 1, 2, {100, 10, 10, 10}, 500),
                      PricedField("Clay Pit", 2, 1, {10, 10, 10, 10}, 3600),
                      PricedField("Iron Mine", 3, 4, {10, 600, 10, 10}, 60),
                      PricedField("Wheat Field", 4, 9, {10, 10, 900, 10}, 1),
                      FieldOf("Woodcutter", 5, 10)};
    return village;
}

/// The clock stands at the given minute of the day while the test runs.
class FixedClock {
public:
    // now_ is worked out from the clock before the source is replaced. The lambda keeps a pointer
    // to this object and reads now_ on each call, so Advance takes effect at once.
    explicit FixedClock(int minuteOfDay) : now_(LocalMomentAt(WallClockNow(), minuteOfDay)) {
        SetWallClockSource([this] { return now_; });
    }
    // Takes the lambda out again before the object it points to is gone.
    ~FixedClock() { SetWallClockSource({}); }
    void Advance() { now_ += 60; }

private:
    UnixSeconds now_;
};

class SectionCostsTest : public testing::Test {
protected:
    void TearDown() override { DestroyAllTopLevelWindows(); }

    // A second call overwrites mainWindow_ and frame_, so a test that opens twice destroys the
    // first windows in between.
    SectionPanel& Open(const Village& village, Section section = Section::Resources) {
        mainWindow_ = new wxFrame(nullptr, wxID_ANY, "Quorvel Bot - Build Options");
        Account account = AccountWith(village);
        // The window gets the village through the model, so the login has to come before the
        // window is built.
        LogIn(model_, account);
        frame_ = new SectionWindow(ui_.Context(), mainWindow_, "Quorvel Bot - Resources", section,
                                   model_, wxDefaultPosition, wxSize(840, 520));
        return *frame_->Panel();
    }
    // The clock moves first because the timer handler works out the new texts from the current
    // time.
    void Tick() {
        clock_.Advance();
        wxTimerEvent tick(frame_->Panel()->Ticker());
        frame_->Panel()->GetEventHandler()->ProcessEvent(tick);
    }
    Texts UpgradeRow(int row) {
        wxDataViewListCtrl* list = frame_->Panel()->UpgradesPage()->UpgradeList();
        Texts cells;
        for (int c = 0; c < Column; ++c) cells.push_back(list->GetTextValue(row, c).utf8_string());
        return cells;
    }
    std::string Stores() {
        return frame_->Panel()->Overview()->StoresText()->GetValue().utf8_string();
    }

    // 14 * 60 = 840 minutes is 14:00. Declared first, the clock is fixed before the other members
    // are built and is released after them.
    FixedClock clock_{14 * 60};
    TestUi ui_;
    SessionModel model_;
    wxFrame* mainWindow_ = nullptr;
    SectionWindow* frame_ = nullptr;
};

}  // namespace

TEST_F(SectionCostsTest, UpgradesPageFollowsTheQueuePageInTheResourcesSectionOnly) {
    wxNotebook* notebook = Open(CostVillage()).Notebook();
    ASSERT_EQ(notebook->GetPageCount(), 5u);  // the Stocks and Villages pages come last
    EXPECT_EQ(notebook->GetPageText(2), "Upgrades");
    EXPECT_EQ(notebook->GetPage(2), frame_->Panel()->UpgradesPage());
    EXPECT_EQ(notebook->GetSelection(), 0);
    // The notebook pointer above is dead from here on.
    DestroyAllTopLevelWindows();
    EXPECT_EQ(Open(CostVillage(), Section::Buildings).UpgradesPage(), nullptr);
}

TEST_F(SectionCostsTest, UpgradesListShowsEveryFieldsNextStepAndWhenItIsAffordable) {
    Open(CostVillage());
    wxDataViewListCtrl* list = frame_->Panel()->UpgradesPage()->UpgradeList();
    ASSERT_EQ(list->GetItemCount(), 5);
    ASSERT_EQ(list->GetColumnCount(), static_cast<unsigned>(Column));
    EXPECT_EQ(list->GetColumn(7)->GetTitle(), "Affordable");
    // 500 seconds are 8 min 20 s, and the missing wood is there one minute after 14:00.
    EXPECT_EQ(UpgradeRow(0), (Texts{"Woodcutter (Field 1)", "2 -> 3", "100", "10", "10", "10",
                                    "8 min 20 s", "in 1 min (at 14:01)"}));
    EXPECT_EQ(UpgradeRow(1)[7], "now");
    EXPECT_EQ(UpgradeRow(2)[7], "never at this production");
    EXPECT_EQ(UpgradeRow(3)[7], "not with this storage");
    // Without a price the level step is still shown, and the remaining cells are dashes.
    EXPECT_EQ(UpgradeRow(4),
              (Texts{"Woodcutter (Field 5)", "10 -> 11", "-", "-", "-", "-", "-", "-"}));
}

TEST_F(SectionCostsTest, OneTickMovesAnInOneMinuteRowToNow) {
    Open(CostVillage());
    ASSERT_EQ(UpgradeRow(0)[7], "in 1 min (at 14:01)");
    Tick();
    // At 14:01 the wood has grown from 99 to the 100 needed. The storage answer below does not
    // depend on time and stays.
    EXPECT_EQ(UpgradeRow(0)[7], "now");
    EXPECT_EQ(UpgradeRow(3)[7], "not with this storage");
}

TEST_F(SectionCostsTest, OverviewShowsWhenEachStoreRunsFullOrEmptyAndTheTickerKeepsItCurrent) {
    SectionPanel& panel = Open(CostVillage());
    const std::string summary = panel.Overview()->SummaryText()->GetValue().utf8_string();
    // Wood lacks 800 - 99 = 701, which at 60 an hour takes 701 minutes, past midnight. Iron lacks
    // 300 at 120 an hour, two and a half hours. Wheat loses 60 an hour, so its 30 last 30 minutes.
    // Clay has no production and is steady.
    EXPECT_EQ(Stores(),
              "Stores:\nWood: full in 11 h 41 min (at 01:41 tomorrow)\nClay: steady\n"
              "Iron: full in 2 h 30 min (at 16:30)\nWheat: empty in 30 min (at 14:30)");
    Tick();
    // The remaining times shrink by a minute while the clock times stay, since the moments
    // themselves have not moved.
    EXPECT_EQ(Stores(),
              "Stores:\nWood: full in 11 h 40 min (at 01:41 tomorrow)\nClay: steady\n"
              "Iron: full in 2 h 29 min (at 16:30)\nWheat: empty in 29 min (at 14:30)");
    // The overview's own texts stay as they were built.
    EXPECT_EQ(panel.Overview()->SummaryText()->GetValue().utf8_string(), summary);
}

TEST_F(SectionCostsTest, QueueEditorShowsTheCostOfTheFirstStepOrADash) {
    Village village = CostVillage();
    // A second, lower woodcutter with another price, so that the cost box reveals which field it
    // is showing.
    village.fields.push_back(PricedField("Woodcutter", 6, 1, {40, 50, 60, 70}, 120));
    // This page has no section window around it, so frame_ stays null and the fixture's helpers
    // that use it cannot be called here.
    BuildQueuePanel* page = OpenQueuePage(AccountWith(village), ui_.Context().prompts);
    Choose(page->TypeChoice(), "Woodcutter");  // the lowest woodcutter is id=6 at level 1
    // The resources as the village's stocks name them.
    EXPECT_EQ(page->CostBox()->GetValue().utf8_string(),
              "Wood 40 \u00b7 Clay 50 \u00b7 Iron 60 \u00b7 Wheat 70");
    EXPECT_EQ(page->TimeBox()->GetValue(), "2 min");
    Choose(page->LevelChoice(), "5");  // a row to 5 raises id=1 (level 2) first
    const std::string cost = "Wood 100 \u00b7 Clay 10 \u00b7 Iron 10 \u00b7 Wheat 10";
    EXPECT_EQ(page->CostBox()->GetValue().utf8_string(), cost);
    EXPECT_EQ(page->TimeBox()->GetValue(), "8 min 20 s");
    Choose(page->NumberChoice(), "1");
    Click(page->AddButton());
    EXPECT_EQ(ListRow(page->QueueList(), 0),
              (Texts{"1", "1", "Woodcutter", "5", "Field 1", cost, "8 min 20 s"}));
    EXPECT_EQ(page->CostBox()->GetValue(), "-");  // the choices are cleared
    // id=1 now stands at 5 in the plan: its cost from there is not known.
    AddRow(page, "Woodcutter", "7", "1");
    // Field 1 at 5 is the highest woodcutter below 7, so the row takes it, but its price was given
    // for level 2.
    EXPECT_EQ(ListRow(page->QueueList(), 1),
              (Texts{"2", "1", "Woodcutter", "7", "Field 1", "-", "-"}));
    // Removing the first row makes the second one start from the page's level again.
    SelectListRow(page->QueueList(), 0);
    Click(page->RemoveButton());
    // The cost is that of the step from 2 to 3 alone, even though the row goes on to 7.
    EXPECT_EQ(ListRow(page->QueueList(), 0),
              (Texts{"1", "1", "Woodcutter", "7", "Field 1", cost, "8 min 20 s"}));
}
