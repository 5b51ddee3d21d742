// The queue editor's rows: Delete takes every selected row, Move Up / Move Down
// and Alt+Up / Alt+Down reorder them as far as the plan allows.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dataview.h>
#include <wx/frame.h>

#include "gui/gui_test_support.h"
#include "gui/section_test_support.h"
#include "ui/section/build_queue_panel.h"

namespace {

using Texts = std::vector<std::string>;

/// The planning village's queue page with four rows: woodcutters 3 -> 4 (row 1),
/// the iron mine to 1 (row 2), the woodcutter at 7 to 8 (row 3) and on to 9 (row 4).
class QueueRowMovesTest : public testing::Test {
protected:
    void SetUp() override {
        page_ = OpenQueuePage(AccountWith(PlanningVillage()), prompts_);
        AddRow(page_, "Woodcutter", "4", "1");
        AddRow(page_, "Iron Mine", "1", "1");
        AddRow(page_, "Woodcutter", "8", "1");
        AddRow(page_, "Woodcutter", "9", "1");
        ASSERT_EQ(page_->RowCount(), 4);
    }
    void TearDown() override { DestroyAllTopLevelWindows(); }

    /// Selects the rows as a user would with Ctrl+click.
    void SelectRows(std::initializer_list<int> rows) {
        wxDataViewListCtrl* list = page_->QueueList();
        list->UnselectAll();
        for (int row : rows) list->SelectRow(static_cast<unsigned>(row));
        wxDataViewEvent event(wxEVT_DATAVIEW_SELECTION_CHANGED, list, wxDataViewItem());
        event.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(event);
    }
    /// A key pressed while the list has the focus.
    void PressOnList(int key, bool alt = false) {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = key;
        event.SetAltDown(alt);
        event.SetEventObject(page_->QueueList());
        page_->QueueList()->GetEventHandler()->ProcessEvent(event);
    }
    /// Each row as "type to level".
    Texts Rows() {
        Texts rows;
        for (const QueueItem& item : page_->Queue())
            rows.push_back(item.resourceType + " to " + item.targetLevel);
        return rows;
    }

    RecordingPrompts prompts_;
    BuildQueuePanel* page_ = nullptr;
};

}  // namespace

TEST_F(QueueRowMovesTest, DeleteRemovesEverySelectedRowAndNothingElse) {
    PressOnList(WXK_DELETE);  // nothing selected: asks for a row
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].message, "Please select a row of the queue.");
    SelectRows({0, 2});
    EXPECT_TRUE(page_->RemoveButton()->IsEnabled());
    EXPECT_FALSE(page_->MoveUpButton()->IsEnabled());  // moving takes one row
    // Delete elsewhere on the page is the other control's.
    wxKeyEvent elsewhere(wxEVT_CHAR_HOOK);
    elsewhere.m_keyCode = WXK_DELETE;
    elsewhere.SetEventObject(page_->TypeChoice());
    page_->TypeChoice()->GetEventHandler()->ProcessEvent(elsewhere);
    EXPECT_EQ(page_->RowCount(), 4);

    PressOnList(WXK_DELETE);
    EXPECT_EQ(Rows(), (Texts{"Iron Mine to 1", "Woodcutter to 9"}));
    EXPECT_EQ(ListRow(page_->QueueList(), 1)[0], "2");
    // The rows that are left are replanned: the last one now starts from the 7.
    EXPECT_EQ(ListRow(page_->QueueList(), 1)[4], "Field 4");
    EXPECT_EQ(prompts_.messages.size(), 1u);
}

TEST_F(QueueRowMovesTest, MoveButtonsAndAltArrowsReorderIndependentRows) {
    SelectRows({1});
    EXPECT_TRUE(page_->MoveUpButton()->IsEnabled());
    EXPECT_TRUE(page_->MoveDownButton()->IsEnabled());
    Click(page_->MoveUpButton());
    EXPECT_EQ(Rows(),
              (Texts{"Iron Mine to 1", "Woodcutter to 4", "Woodcutter to 8", "Woodcutter to 9"}));
    // The moved row stays selected, so the next press moves it on.
    EXPECT_EQ(page_->SelectedRow(), 0);
    EXPECT_FALSE(page_->MoveUpButton()->IsEnabled());
    PressOnList(WXK_DOWN, true);
    PressOnList(WXK_DOWN, true);
    EXPECT_EQ(Rows(),
              (Texts{"Woodcutter to 4", "Woodcutter to 8", "Iron Mine to 1", "Woodcutter to 9"}));
    EXPECT_EQ(page_->SelectedRow(), 2);
    EXPECT_TRUE(page_->Model().HasUnsavedRows());
    EXPECT_TRUE(prompts_.messages.empty());
    // Up without Alt is the list's own: nothing moves.
    PressOnList(WXK_UP);
    EXPECT_EQ(page_->SelectedRow(), 2);
    EXPECT_EQ(Rows()[2], "Iron Mine to 1");
}

TEST_F(QueueRowMovesTest, ARowThatBuildsOnItsNeighbourStaysWithTheReason) {
    const Texts before = Rows();
    SelectRows({3});
    Click(page_->MoveUpButton());
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].message,
              "Row 4 builds on row 3 (both raise Woodcutter (Field 4)), so it cannot come before "
              "it.");
    EXPECT_EQ(prompts_.messages[0].caption, "Quorvel Bot - Build Queue");
    // The box belongs to the queue's window.
    EXPECT_EQ(prompts_.messages[0].parent, wxGetTopLevelParent(page_));
    SelectRows({2});
    PressOnList(WXK_DOWN, true);
    EXPECT_EQ(prompts_.messages.size(), 2u);
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(page_->SelectedRow(), 2);
}
