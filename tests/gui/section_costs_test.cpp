#include <gtest/gtest.h>
#include <wx/dataview.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "base/clock.h"
#include "gui/gui_test_support.h"
#include "gui/section_test_support.h"
#include "ui/section/build_queue_panel.h"
#include "ui/section/overview_page.h"
#include "ui/section/section_ids.h"
#include "ui/section/section_panel.h"
#include "ui/section/section_window.h"
#include "ui/section/upgrades_panel.h"

namespace {

using Texts = std::vector<std::string>;
constexpr int Column = 8;  // the list's "Affordable" column is the last

/// A field whose build page said what its next level costs and takes.
ResourceField PricedField(const std::string& type, int id, int level,
                          std::array<std::optional<int64_t>, 4> cost,
                          std::optional<int64_t> seconds) {
    ResourceField field = FieldOf(type, id, level);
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
    village.stocks = {{"Wood", "60", "99", "800"},
                      {"Clay", "0", "500", "800"},
                      {"Iron", "120", "500", "800"},
                      {"Wheat", "-60", "30", "800"}};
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
    explicit FixedClock(int minuteOfDay) : now_(LocalMomentAt(WallClockNow(), minuteOfDay)) {
        SetWallClockSource([this] { return now_; });
    }
    ~FixedClock() { SetWallClockSource({}); }
    void Advance() { now_ += 60; }

private:
    UnixSeconds now_;
};

class SectionCostsTest : public testing::Test {
protected:
    void TearDown() override { DestroyAllTopLevelWindows(); }

    SectionPanel& Open(const Village& village, Section section = Section::Resources) {
        mainWindow_ = new wxFrame(nullptr, wxID_ANY, "Quorvel Bot - Build Options");
        Account account = AccountWith(village);
        frame_ = new SectionWindow(ui_.Context(), mainWindow_, "Quorvel Bot - Resources", section,
                                   account, wxDefaultPosition, wxSize(840, 520));
        return *frame_->Panel();
    }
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

    FixedClock clock_{14 * 60};
    TestUi ui_;
    wxFrame* mainWindow_ = nullptr;
    SectionWindow* frame_ = nullptr;
};

}  // namespace

TEST_F(SectionCostsTest, UpgradesPageFollowsTheQueuePageInTheResourcesSectionOnly) {
    wxNotebook* notebook = Open(CostVillage()).Notebook();
    ASSERT_EQ(notebook->GetPageCount(), 4u);  // the Stocks page comes last
    EXPECT_EQ(notebook->GetPageText(2), "Upgrades");
    EXPECT_EQ(notebook->GetPage(2), frame_->Panel()->UpgradesPage());
    EXPECT_EQ(notebook->GetSelection(), 0);
    DestroyAllTopLevelWindows();
    EXPECT_EQ(Open(CostVillage(), Section::Buildings).UpgradesPage(), nullptr);
}

TEST_F(SectionCostsTest, UpgradesListShowsEveryFieldsNextStepAndWhenItIsAffordable) {
    Open(CostVillage());
    wxDataViewListCtrl* list = frame_->Panel()->UpgradesPage()->UpgradeList();
    ASSERT_EQ(list->GetItemCount(), 5);
    ASSERT_EQ(list->GetColumnCount(), static_cast<unsigned>(Column));
    EXPECT_EQ(list->GetColumn(7)->GetTitle(), "Affordable");
    EXPECT_EQ(UpgradeRow(0), (Texts{"Woodcutter (1)", "2 -> 3", "100", "10", "10", "10", "0:08:20",
                                    "in 0:01 (at 14:01)"}));
    EXPECT_EQ(UpgradeRow(1)[7], "now");
    EXPECT_EQ(UpgradeRow(2)[7], "never at this production");
    EXPECT_EQ(UpgradeRow(3)[7], "not with this storage");
    EXPECT_EQ(UpgradeRow(4), (Texts{"Woodcutter (5)", "10 -> 11", "-", "-", "-", "-", "-", "-"}));
}

TEST_F(SectionCostsTest, OneTickMovesAnInOneMinuteRowToNow) {
    Open(CostVillage());
    ASSERT_EQ(UpgradeRow(0)[7], "in 0:01 (at 14:01)");
    Tick();
    EXPECT_EQ(UpgradeRow(0)[7], "now");
    EXPECT_EQ(UpgradeRow(3)[7], "not with this storage");
}

TEST_F(SectionCostsTest, OverviewShowsWhenEachStoreRunsFullOrEmptyAndTheTickerKeepsItCurrent) {
    SectionPanel& panel = Open(CostVillage());
    const std::string summary = panel.Overview()->SummaryText()->GetValue().utf8_string();
    EXPECT_EQ(Stores(),
              "Stores:\n\tWood: full in 11:41 (at 01:41 tomorrow)\n\tClay: steady\n"
              "\tIron: full in 2:30 (at 16:30)\n\tWheat: empty in 0:30 (at 14:30)");
    Tick();
    EXPECT_EQ(Stores(),
              "Stores:\n\tWood: full in 11:40 (at 01:41 tomorrow)\n\tClay: steady\n"
              "\tIron: full in 2:29 (at 16:30)\n\tWheat: empty in 0:29 (at 14:30)");
    // The overview's own texts stay as they were built.
    EXPECT_EQ(panel.Overview()->SummaryText()->GetValue().utf8_string(), summary);
}

TEST_F(SectionCostsTest, QueueEditorShowsTheCostOfTheFirstStepOrADash) {
    Village village = CostVillage();
    village.fields.push_back(PricedField("Woodcutter", 6, 1, {40, 50, 60, 70}, 120));
    BuildQueuePanel* page = OpenQueuePage(AccountWith(village), ui_.Context().prompts);
    Choose(page->TypeChoice(), "Woodcutter");  // the lowest woodcutter is id=6 at level 1
    EXPECT_EQ(page->CostBox()->GetValue(), "40, 50, 60, 70");
    EXPECT_EQ(page->TimeBox()->GetValue(), "0:02:00");
    Choose(page->LevelChoice(), "5");  // a row to 5 raises id=1 (level 2) first
    EXPECT_EQ(page->CostBox()->GetValue(), "100, 10, 10, 10");
    EXPECT_EQ(page->TimeBox()->GetValue(), "0:08:20");
    Choose(page->NumberChoice(), "1");
    Click(page, ID_ADD_BUTTON);
    EXPECT_EQ(ListRow(page->QueueList(), 0),
              (Texts{"1", "1", "Woodcutter", "5", "100, 10, 10, 10", "0:08:20"}));
    EXPECT_EQ(page->CostBox()->GetValue(), "-");  // the choices are cleared
    // id=1 now stands at 5 in the plan: its cost from there is not known.
    AddRow(page, "Woodcutter", "7", "1");
    EXPECT_EQ(ListRow(page->QueueList(), 1), (Texts{"2", "1", "Woodcutter", "7", "-", "-"}));
    // Removing the first row makes the second one start from the page's level again.
    SelectListRow(page->QueueList(), 0);
    Click(page, ID_REMOVE_BUTTON);
    EXPECT_EQ(ListRow(page->QueueList(), 0),
              (Texts{"1", "1", "Woodcutter", "7", "100, 10, 10, 10", "0:08:20"}));
}
