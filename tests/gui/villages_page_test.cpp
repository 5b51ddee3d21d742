// The section window's Villages page against the local watch world on the
// test's clock: every village of the account in a row, the rows and the next
// moment following the watch's readings, and Enter on a row opening that
// village's Resources window, or raising it when it is open.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <cmath>
#include <string>

#include "base/clock.h"
#include "game/stock_curve.h"
#include "gui/gui_test_support.h"
#include "gui/watch_test_support.h"
#include "gui/widget_inspection.h"
#include "session/session_model.h"
#include "support/game_world_process.h"
#include "ui/main/main_panel.h"
#include "ui/section/section_panel.h"
#include "ui/section/section_window.h"
#include "ui/section/section_windows.h"
#include "ui/section/villages_panel.h"
#include "ui/ui_context.h"

namespace {

/// Longer than the longest wait of a two-minute refresh (two minutes and a fifth).
constexpr int64_t PastTwoMinuteRound = 145;
constexpr int VillageCount = 4;
/// Southmoor, the third village of the watch world, is the one opened first.
constexpr int OpenedRow = 2;
constexpr unsigned LastReadColumn = 7;

class VillagesPageTest : public WatchedBotTest {
protected:
    /// The bot logged in with Refresh:2 and Southmoor's Resources window open.
    SectionWindow& OpenSouthmoor() {
        world_.emplace(GameWorldFile("watch.json"), std::vector<std::string>{"--frozen"});
        MainPanel& panel = StartBot(*world_, "Refresh:2;\n");
        return OpenSection(panel, OpenedRow,
                           [&] { ClickButton(panel.BuildOptions().ResourcesButton()); });
    }

    wxString Cell(VillagesPanel* page, int row, unsigned column) {
        return page->VillageList()->GetTextValue(static_cast<unsigned>(row), column);
    }

    /// Each row names its village and tells when it was read, or that it was
    /// not; its stocks are the reading's, run on to now.
    void ExpectRowsFollowTheModel(VillagesPanel* page) {
        const SessionModel& model = panel_->Model();
        ASSERT_EQ(page->VillageList()->GetItemCount(), VillageCount);
        for (int row = 0; row < VillageCount; ++row) {
            const std::optional<UnixSeconds> readAt = model.StatusOf(row).readAt;
            EXPECT_EQ(Cell(page, row, 0), wxString::FromUTF8(model.GetAccount().villages[row].name))
                << row;
            EXPECT_EQ(Cell(page, row, LastReadColumn),
                      readAt ? wxString(LocalClockText(*readAt)) : wxString("not read yet"))
                << row;
        }
        // The round's pages came while the clock moved on: the page at this moment.
        page->ShowVillages();
        for (int row = 0; row < VillageCount; ++row) {
            const std::optional<UnixSeconds> readAt = model.StatusOf(row).readAt;
            const Village& village = model.GetAccount().villages[static_cast<size_t>(row)];
            for (unsigned i = 0; i < 4; ++i) {
                if (!readAt) {
                    EXPECT_EQ(Cell(page, row, i + 1), "") << row;
                    continue;
                }
                const ResourceStock& stock = village.stocks[i];
                const double minutes = static_cast<double>(WallClockNow() - *readAt) / 60.0;
                const auto amount =
                    static_cast<int64_t>(std::floor(*ForecastAmount(stock, minutes)));
                EXPECT_EQ(Cell(page, row, i + 1).BeforeFirst(' '),
                          wxString(std::to_string(amount) + "/" + stock.capacity))
                    << row << " " << i;
            }
        }
    }

    std::optional<GameWorldProcess> world_;
};

TEST_F(VillagesPageTest, ListsEveryVillageAndFollowsTheWatchsReadings) {
    SectionWindow& section = OpenSouthmoor();
    VillagesPanel* page = section.Panel()->VillagesPage();
    ASSERT_NE(page, nullptr);
    wxNotebook* notebook = section.Panel()->Notebook();
    EXPECT_EQ(notebook->GetPageText(notebook->GetPageCount() - 1), "Villages");
    wxDataViewListCtrl* list = page->VillageList();
    EXPECT_EQ(list->GetColumn(1)->GetTitle(), "Wood");
    EXPECT_EQ(list->GetColumn(6)->GetTitle(), "Wheat runs out");

    // Only the opened village is read yet: 1003 of 5000 wood, iron full first.
    ExpectRowsFollowTheModel(page);
    EXPECT_EQ(Cell(page, OpenedRow, 1), "1003/5000 (20%)");
    EXPECT_EQ(Cell(page, OpenedRow, 5).BeforeFirst(' '), "Iron");
    EXPECT_TRUE(Cell(page, OpenedRow, 6).StartsWith("in ")) << "wheat falls at 12 an hour";
    EXPECT_TRUE(page->NextText()->GetLabelText().StartsWith("Next: Iron full in Southmoor at "))
        << page->NextText()->GetLabelText();

    // A round reads every village; Westfold's iron, the most of the four, fills first.
    ASSERT_TRUE(Pass(*world_, PastTwoMinuteRound));
    for (int row = 0; row < VillageCount; ++row)
        ASSERT_TRUE(panel_->Model().StatusOf(row).readAt) << row;
    ExpectRowsFollowTheModel(page);
    EXPECT_TRUE(page->NextText()->GetLabelText().StartsWith("Next: Iron full in Westfold at "))
        << page->NextText()->GetLabelText();

    // Another village's reading alone redraws its row (the window's own village is not read).
    Village northwatch = panel_->Model().GetAccount().villages[0];
    northwatch.stocks[0].amount = "4321";
    panel_->Model().VillageRead(0, northwatch, WallClockNow());
    EXPECT_EQ(Cell(page, 0, 1), "4321/5000 (86%)");

    // The next round's readings, the world's stocks grown meanwhile, replace them.
    const wxString wood = Cell(page, 0, 1);
    ASSERT_TRUE(Pass(*world_, PastTwoMinuteRound));
    ExpectRowsFollowTheModel(page);
    EXPECT_NE(Cell(page, 0, 1), wood);
}

TEST_F(VillagesPageTest, ActivatingARowOpensItsResourcesWindowOrRaisesIt) {
    SectionWindow& southmoor = OpenSouthmoor();
    VillagesPanel* page = southmoor.Panel()->VillagesPage();
    SectionWindows& windows = ui_.Context().sectionWindows;

    ActivateRow(page->VillageList(), 0);
    ASSERT_TRUE(WaitUntil([&] { return windows.ResourcesWindowOf(0) != nullptr; }));
    SectionWindow* northwatch = windows.ResourcesWindowOf(0);
    EXPECT_TRUE(northwatch->Panel()->VillageHeader()->GetLabelText().StartsWith("Northwatch"));
    EXPECT_EQ(panel_->Model().GetAccount().selectedVillage, 0u) << "made the active one";
    EXPECT_EQ(panel_->CurrentPage(), BUILD_OPTIONS_PAGE);
    EXPECT_EQ(windows.Open().size(), 2u);
    EXPECT_TRUE(prompts_.messages.empty());

    // Its window open, the row raises it; Southmoor's row raises Southmoor's.
    southmoor.Hide();
    ActivateRow(northwatch->Panel()->VillagesPage()->VillageList(), OpenedRow);
    PumpEvents();
    EXPECT_TRUE(southmoor.IsShown());
    ActivateRow(page->VillageList(), 0);
    PumpEvents();
    EXPECT_EQ(windows.Open().size(), 2u);
    EXPECT_EQ(panel_->Model().GetAccount().selectedVillage, 0u);
}

// Presses real keys, so it runs alone.
TEST_F(VillagesPageTest, RealKeyEnterOnARowOpensThatVillagesResourcesWindow) {
    SectionWindow& southmoor = OpenSouthmoor();
    VillagesPanel* page = southmoor.Panel()->VillagesPage();
    wxNotebook* notebook = southmoor.Panel()->Notebook();
    notebook->SetSelection(static_cast<size_t>(notebook->FindPage(page)));
    southmoor.Raise();
    wxDataViewListCtrl* list = page->VillageList();
    list->SetFocus();  // the cursor comes to the first row, Northwatch
    ASSERT_TRUE(WaitUntil([&] { return HoldsWindowFocus(list); }));
    wxUIActionSimulator keys;
    keys.Char(WXK_RETURN);
    ASSERT_TRUE(
        WaitUntil([&] { return ui_.Context().sectionWindows.ResourcesWindowOf(0) != nullptr; }));
    EXPECT_EQ(panel_->Model().GetAccount().selectedVillage, 0u);
}

}  // namespace
