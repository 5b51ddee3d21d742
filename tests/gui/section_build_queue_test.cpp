/*
 * Drives the build queue page through its choices and buttons and checks the rows, the planned
 * levels and the message boxes that follow. A chosen type, level and number become a row on Add;
 * the row raises fields in the planned village, and the next choices are worked out from those
 * planned levels. Removing a row plans the remaining rows afresh. The expected numbers rest on the
 * planning village's woodcutters, which start at levels 3, 5, 5 and 7. A refused action leaves the
 * rows alone and adds an entry to the fixture's recorded prompts.
 */
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dataview.h>
#include <wx/textctrl.h>

#include "gui/gui_test_support.h"
#include "gui/section_test_support.h"
#include "ui/section/build_queue_panel.h"

namespace {

using Texts = std::vector<std::string>;

/// The build queue page of the planning village, alone in a plain frame.
class BuildQueueTest : public testing::Test {
protected:
    void SetUp() override { page_ = OpenQueuePage(AccountWith(PlanningVillage()), prompts_); }
    // The page lives in a top-level window that no member owns, so it is destroyed here, while
    // prompts_, which the page was given, still exists.
    void TearDown() override { DestroyAllTopLevelWindows(); }

    // Reads the levels from the plan, so queued rows are already counted in. They come in field
    // order and as texts, which is why the tests compare them with strings.
    std::vector<std::string> WoodcutterLevels() {
        std::vector<std::string> levels;
        for (const ResourceField& f : page_->PlannedVillage().fields)
            if (f.type == "Woodcutter") levels.push_back(f.level);
        return levels;
    }
    // The index counts all boxes since the test began. The size check guards the element access
    // below, but a failed ASSERT leaves just this helper and the calling test goes on.
    void ExpectMessage(size_t index, const char* text) {
        ASSERT_GT(prompts_.messages.size(), index);
        EXPECT_EQ(prompts_.messages[index].message, text);
        EXPECT_EQ(prompts_.messages[index].caption, "Quorvel Bot - Build Queue");
        EXPECT_EQ(prompts_.messages[index].style, wxICON_ERROR | wxOK);
    }

    RecordingPrompts prompts_;
    BuildQueuePanel* page_ = nullptr;
};

TEST_F(BuildQueueTest, StartsWithTheFullChoicesAnEmptyListAndIdleBoxes) {
    // With no type chosen the lists are not yet tied to the village's fields; choosing a type
    // narrows them.
    EXPECT_EQ(ChoiceTexts(page_->NumberChoice()), NumberTexts(1, 18));
    EXPECT_EQ(ChoiceTexts(page_->LevelChoice()), NumberTexts(1, 20));
    EXPECT_EQ(ChoiceTexts(page_->TypeChoice()),
              (Texts{"Woodcutter", "Clay Pit", "Iron Mine", "Wheat Field"}));
    // Read-only, not disabled: Tab reaches them (the keyboard tests say more).
    EXPECT_FALSE(page_->CostBox()->IsEditable());
    EXPECT_FALSE(page_->TimeBox()->IsEditable());
    EXPECT_EQ(page_->CostBox()->GetValue(), "");
    EXPECT_EQ(page_->TimeBox()->GetValue(), "-");
    EXPECT_EQ(page_->StatusBox()->GetValue(), "");
    EXPECT_EQ(page_->RowCount(), 0);
    // Rows count from 0, so -1 stands for no selected row.
    EXPECT_EQ(page_->SelectedRow(), -1);

    wxDataViewListCtrl* list = page_->QueueList();
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_TRUE(list->HasFlag(wxDV_MULTIPLE));  // Delete and Remove take every selected row
    const char* headings[] = {"#", "How many", "Resource Type", "Level", "Fields", "Cost", "Time"};
    // Lower bounds for the widths, compared with EXPECT_GE; titles and alignment have to match
    // exactly.
    const int widths[] = {20, 50, 120, 40, 80, 80, 80};
    ASSERT_EQ(list->GetColumnCount(), 7u);
    for (unsigned c = 0; c < 7; ++c) {
        SCOPED_TRACE(headings[c]);
        EXPECT_EQ(list->GetColumn(c)->GetTitle(), headings[c]);
        EXPECT_EQ(list->GetColumn(c)->GetAlignment(), wxALIGN_LEFT);
        EXPECT_GE(list->GetColumn(c)->GetWidth(), widths[c]);  // wider where the text needs it
    }
}

TEST_F(BuildQueueTest, ChoicesFollowThePlannedLevels) {
    Choose(page_->TypeChoice(), "Woodcutter");
    // All four woodcutters are below level 20, so one to four can be raised. The levels begin one
    // above the lowest of them: 3 + 1 = 4.
    EXPECT_EQ(ChoiceTexts(page_->NumberChoice()), NumberTexts(1, 4));
    EXPECT_EQ(ChoiceTexts(page_->LevelChoice()), NumberTexts(4, 20));

    Choose(page_->LevelChoice(), "6");
    // The levels 3, 5 and 5 are below 6 and the 7 is not, so at most three fields can be raised.
    EXPECT_EQ(ChoiceTexts(page_->NumberChoice()), NumberTexts(1, 3));

    Choose(page_->NumberChoice(), "2");
    Click(page_->AddButton());
    // A row takes the highest fields that are still below its level: of 3, 5 and 5 the two 5s go
    // to 6 and the 3 stays.
    EXPECT_EQ(WoodcutterLevels(), (Texts{"3", "6", "6", "7"}));
    ASSERT_EQ(page_->RowCount(), 1);
    // The cells follow the column headings. Cost and time are dashes because these fields come
    // without a known price.
    EXPECT_EQ(ListRow(page_->QueueList(), 0),
              (Texts{"1", "2", "Woodcutter", "6", "Field 2, Field 3", "-", "-"}));
    // The item data holds the row's index from 0, while the first column shows its position from
    // 1.
    EXPECT_EQ(page_->QueueList()->GetItemData(page_->QueueList()->RowToItem(0)), 0u);
    // Add clears the selections; the lists stay.
    EXPECT_EQ(page_->TypeChoice()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(page_->LevelChoice()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(page_->NumberChoice()->GetSelection(), wxNOT_FOUND);
    // The list still has the range from before the Add, although the plan now has one woodcutter
    // below 6. Choosing a type and level again brings it up to date.
    EXPECT_EQ(ChoiceTexts(page_->NumberChoice()), NumberTexts(1, 3));

    Choose(page_->TypeChoice(), "Woodcutter");
    // The woodcutter at 3 was not raised, so the levels still start at 4.
    EXPECT_EQ(ChoiceTexts(page_->LevelChoice()), NumberTexts(4, 20));
    Choose(page_->LevelChoice(), "6");
    EXPECT_EQ(ChoiceTexts(page_->NumberChoice()), NumberTexts(1, 1));
}

TEST_F(BuildQueueTest, RefillsKeepSelectionsThatStillFit) {
    Choose(page_->TypeChoice(), "Woodcutter");
    Choose(page_->NumberChoice(), "2");
    Choose(page_->LevelChoice(), "6");
    // The 2 was chosen while the list ran to 4; level 6 shortens it to 3, which still contains the
    // 2.
    EXPECT_EQ(page_->NumberChoice()->GetStringSelection(), "2");
    Choose(page_->TypeChoice(), "Iron Mine");  // one field at level 0
    EXPECT_EQ(ChoiceTexts(page_->NumberChoice()), NumberTexts(1, 1));
    // One iron mine leaves no 2 in the list, so the selection is dropped instead of moving to
    // another number. The level 6 survives below because 1 to 20 contains it.
    EXPECT_EQ(page_->NumberChoice()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(ChoiceTexts(page_->LevelChoice()), NumberTexts(1, 20));
    EXPECT_EQ(page_->LevelChoice()->GetStringSelection(), "6");
}

TEST_F(BuildQueueTest, ChoosingATypeKeepsAStillValidLevelAndNumber) {
    // Picked in any order: a type chosen last keeps what still fits it.
    Choose(page_->NumberChoice(), "3");
    Choose(page_->TypeChoice(), "Woodcutter");
    EXPECT_EQ(page_->NumberChoice()->GetStringSelection(), "3");

    Choose(page_->LevelChoice(), "6");  // three woodcutters are below 6
    EXPECT_EQ(page_->NumberChoice()->GetStringSelection(), "3");
    // Choosing the same type again refills both lists. The number list must still respect the kept
    // level 6 and end at 3, not at the four woodcutters of the village.
    Choose(page_->TypeChoice(), "Woodcutter");
    EXPECT_EQ(page_->LevelChoice()->GetStringSelection(), "6");
    EXPECT_EQ(ChoiceTexts(page_->NumberChoice()), NumberTexts(1, 3));
    EXPECT_EQ(page_->NumberChoice()->GetStringSelection(), "3");

    Choose(page_->LevelChoice(), "4");  // only the level-3 woodcutter is below 4
    EXPECT_EQ(ChoiceTexts(page_->NumberChoice()), NumberTexts(1, 1));
    EXPECT_EQ(page_->NumberChoice()->GetSelection(), wxNOT_FOUND);
    Click(page_->AddButton());
    EXPECT_EQ(page_->RowCount(), 0);  // nothing valid was left chosen
}

TEST_F(BuildQueueTest, TypesWithoutRoomOfferNoLevel) {
    struct Case {
        const char* type;
        Texts numbers;
    } cases[] = {{"Clay Pit", NumberTexts(1, 1)},  // its only field is at level 20
                 {"Wheat Field", {}}};             // the village has none
    // The number list counts the fields of the type even when they can go no higher, hence the 1
    // for the clay pit. The level list is empty in both cases, so Add has no complete choice and
    // must not make a row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Choose(page_->TypeChoice(), c.type);
        EXPECT_EQ(ChoiceTexts(page_->NumberChoice()), c.numbers);
        EXPECT_TRUE(ChoiceTexts(page_->LevelChoice()).empty());
        Click(page_->AddButton());
        EXPECT_EQ(page_->RowCount(), 0);
    }
}

TEST_F(BuildQueueTest, LevelWithoutTypeLeavesNumberEmpty) {
    Choose(page_->LevelChoice(), "6");
    // How many fields are below the level can be counted only for a known type, so the list goes
    // from its opening 1 to 18 to empty.
    EXPECT_TRUE(ChoiceTexts(page_->NumberChoice()).empty());
}

TEST_F(BuildQueueTest, RowsRaiseOnlyTheFieldsBelowTheirLevel) {
    // The arguments are number, level and type, passed without the choices and their limits. Four
    // fields are asked for, but the 7 is already above 6, so three are raised.
    page_->AddQueueItem("4", "6", "Woodcutter");
    EXPECT_EQ(WoodcutterLevels(), (Texts{"6", "6", "6", "7"}));
    // A row for no fields is still added to the queue; it just leaves the plan as it was.
    page_->AddQueueItem("0", "9", "Woodcutter");
    EXPECT_EQ(WoodcutterLevels(), (Texts{"6", "6", "6", "7"}));
    EXPECT_EQ(page_->Queue().back().fieldCount, 0);
    EXPECT_EQ(page_->RowCount(), 2);
}

TEST_F(BuildQueueTest, AddWithAMissingChoiceAsksForAllThree) {
    struct Case {
        const char* type;
        const char* level;
        const char* number;
    } cases[] = {{"", "", ""},
                 {"Woodcutter", "", ""},
                 {"Woodcutter", "6", ""},
                 {"Woodcutter", "", "1"},
                 {"", "6", "1"}};
    size_t shown = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "/" + c.level + "/" + c.number);
        // The cases share one page, so the choices of the case before are cleared first.
        // SetSelection sends no event, so the lists are not refilled by this.
        page_->TypeChoice()->SetSelection(wxNOT_FOUND);
        page_->LevelChoice()->SetSelection(wxNOT_FOUND);
        page_->NumberChoice()->SetSelection(wxNOT_FOUND);
        if (*c.type) Choose(page_->TypeChoice(), c.type);
        if (*c.level) Choose(page_->LevelChoice(), c.level);
        // SetStringSelection returns false when the list lacks the text. That happens in the last
        // case, where a level without a type leaves no numbers.
        if (*c.number) page_->NumberChoice()->SetStringSelection(c.number);
        Click(page_->AddButton());
        ExpectMessage(shown++,
                      "Please choose a resource type, a level and how many fields to raise.");
        EXPECT_EQ(page_->RowCount(), 0);
    }
    // Right after a successful Add the choices are cleared again.
    AddRow(page_, "Woodcutter", "6", "1");
    ASSERT_EQ(page_->RowCount(), 1);
    Click(page_->AddButton());
    // After the five cases shown is 5, the index of the box that this press adds.
    ExpectMessage(shown, "Please choose a resource type, a level and how many fields to raise.");
    EXPECT_EQ(page_->RowCount(), 1);
}

TEST_F(BuildQueueTest, AddAndRemoveCanBePressedOnlyWhenTheyHaveSomethingToDo) {
    wxButton* add = page_->AddButton();
    wxButton* remove = page_->RemoveButton();
    EXPECT_FALSE(add->IsEnabled());
    EXPECT_FALSE(remove->IsEnabled());
    Choose(page_->TypeChoice(), "Woodcutter");
    EXPECT_FALSE(add->IsEnabled());
    Choose(page_->LevelChoice(), "6");
    EXPECT_FALSE(add->IsEnabled());
    Choose(page_->NumberChoice(), "1");
    EXPECT_TRUE(add->IsEnabled());
    Click(page_->AddButton());
    EXPECT_FALSE(add->IsEnabled()) << "the choices are cleared after Add";
    // Adding a row does not select it, so there is nothing for Remove to take yet.
    EXPECT_FALSE(remove->IsEnabled());

    SelectListRow(page_->QueueList(), 0);
    EXPECT_TRUE(remove->IsEnabled());
    SelectListRow(page_->QueueList(), -1);
    EXPECT_FALSE(remove->IsEnabled());
    SelectListRow(page_->QueueList(), 0);
    Click(page_->RemoveButton());
    EXPECT_FALSE(remove->IsEnabled()) << "no row is left to remove";
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(BuildQueueTest, RemoveWithoutASelectionAsksForOne) {
    // Remove is disabled without a selection, yet Click still reaches its handler, so the handler
    // has to check the selection itself.
    Click(page_->RemoveButton());
    ExpectMessage(0, "Please select a row of the queue.");
    AddRow(page_, "Woodcutter", "6", "1");
    Click(page_->RemoveButton());
    ExpectMessage(1, "Please select a row of the queue.");
    EXPECT_EQ(page_->RowCount(), 1);
}

TEST_F(BuildQueueTest, RemoveRenumbersTheRowsAndRebuildsThePlan) {
    AddRow(page_, "Woodcutter", "4", "1");  // 3 -> 4
    AddRow(page_, "Woodcutter", "8", "1");  // 7 -> 8
    AddRow(page_, "Iron Mine", "2", "1");
    AddRow(page_, "Woodcutter", "6", "2");  // both 5s -> 6
    ASSERT_EQ(page_->RowCount(), 4);
    // The rows are applied in order: 3 goes to 4, 7 to 8, and the last row finds 4, 5 and 5 below
    // 6 and takes the two 5s.
    EXPECT_EQ(WoodcutterLevels(), (Texts{"4", "6", "6", "8"}));

    SelectListRow(page_->QueueList(), 1);
    EXPECT_EQ(page_->SelectedRow(), 1);
    // Chosen so that the check further down can see Remove clear the choices.
    Choose(page_->TypeChoice(), "Woodcutter");
    Click(page_->RemoveButton());

    ASSERT_EQ(page_->RowCount(), 3);
    EXPECT_EQ(ListRow(page_->QueueList(), 0),
              (Texts{"1", "1", "Woodcutter", "4", "Field 1", "-", "-"}));
    EXPECT_EQ(ListRow(page_->QueueList(), 1),
              (Texts{"2", "1", "Iron Mine", "2", "Field 6", "-", "-"}));
    EXPECT_EQ(ListRow(page_->QueueList(), 2),
              (Texts{"3", "2", "Woodcutter", "6", "Field 2, Field 3", "-", "-"}));
    // Both numberings must close the gap after a removal: the item data from 0 and the position
    // from 1.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(page_->QueueList()->GetItemData(page_->QueueList()->RowToItem(k)),
                  static_cast<wxUIntPtr>(k));
        EXPECT_EQ(page_->Queue()[k].position, k + 1);
    }
    // Rebuilt from the three remaining rows: the 7 is no longer raised.
    EXPECT_EQ(WoodcutterLevels(), (Texts{"4", "6", "6", "7"}));
    EXPECT_EQ(page_->TypeChoice()->GetSelection(), wxNOT_FOUND);

    // The selection index stays: a second Remove takes the row that moved up,
    // which is shown selected.
    EXPECT_EQ(page_->SelectedRow(), 1);
    EXPECT_TRUE(page_->QueueList()->IsRowSelected(1));
    EXPECT_EQ(page_->QueueList()->GetSelectedItemsCount(), 1);
    // Index 1 is the iron mine by now; without it the row for the two 5s moves up and becomes
    // number 2.
    Click(page_->RemoveButton());
    ASSERT_EQ(page_->RowCount(), 2);
    EXPECT_EQ(ListRow(page_->QueueList(), 1),
              (Texts{"2", "2", "Woodcutter", "6", "Field 2, Field 3", "-", "-"}));
    // This takes the last row at index 1. One row is left at index 0, so the kept index points
    // past the end and nothing is shown selected.
    Click(page_->RemoveButton());
    ASSERT_EQ(page_->RowCount(), 1);
    EXPECT_EQ(page_->QueueList()->GetSelectedItemsCount(), 0);
    // Past the end it is refused.
    Click(page_->RemoveButton());
    ExpectMessage(0, "Please select a row of the queue.");
    EXPECT_EQ(page_->RowCount(), 1);
}

TEST_F(BuildQueueTest, DeselectingForgetsTheRow) {
    AddRow(page_, "Woodcutter", "6", "1");
    SelectListRow(page_->QueueList(), 0);
    EXPECT_EQ(page_->SelectedRow(), 0);
    SelectListRow(page_->QueueList(), -1);
    EXPECT_EQ(page_->SelectedRow(), -1);
}

}  // namespace
