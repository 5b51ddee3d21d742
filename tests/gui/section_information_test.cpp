/*
 * Builds the overview page by itself from a small hand-made account and compares its two texts,
 * their look and their absence in other sections. The account goes through the choice of the
 * selected village into the page, which has its texts ready once constructed. Tests that need
 * other input change the account before opening the page.
 */
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "gui/gui_test_support.h"
#include "gui/section_test_support.h"
#include "ui/section/overview_page.h"
#include "ui/section/selected_village.h"

namespace {

/// The overview page built alone in a plain frame.
class InformationPanelTest : public testing::Test {
protected:
    void TearDown() override { DestroyAllTopLevelWindows(); }

    OverviewPage* Open(const Account& account, Section section) {
        auto* frame =
            new wxFrame(nullptr, wxID_ANY, "overview", wxDefaultPosition, wxSize(800, 400));
        // The frame is the page's parent and destroys it, so the returned pointer is good until
        // TearDown.
        auto* page = new OverviewPage(frame, SelectedVillageOrEmpty(account), section);
        frame->Show(true);
        return page;
    }
};

/// The village of the worked overview example.
Account OverviewAccount() {
    Village village;
    village.name = "Example";
    village.population = "40";
    village.cropProduction = "7";
    village.stocks = {{"Wood", "15", "100", "800"},
                      {"Clay", "5", "100", "800"},
                      {"Iron", "2", "100", "800"},
                      {"Wheat", "7", "100", "800"}};
    // The three arrays run in parallel, and entry i becomes field i + 1. The types are mixed on
    // purpose of order: the page has to group them itself.
    const int levels[] = {2, 1, 1, 0, 1};
    const char* types[] = {"Woodcutter", "Wheat Field", "Woodcutter", "Iron Mine", "Clay Pit"};
    const char* productions[] = {"10", "7", "5", "2", "5"};
    for (int i = 0; i < 5; ++i) {
        village.fields.push_back(FieldOf(types[i], i + 1, levels[i]));
        // Production is set on the field just added, since FieldOf takes only type, number and
        // level.
        village.fields.back().production = productions[i];
    }
    return AccountWith(village);
}

TEST_F(InformationPanelTest, ResourcesSectionShowsTheTwoOverviewTexts) {
    OverviewPage* page = Open(OverviewAccount(), Section::Resources);
    ASSERT_TRUE(page->OverviewText() && page->SummaryText());
    // The fields are grouped by type, with a blank line between groups. Within a group they keep
    // the village's order, so Field 1 comes before Field 3.
    EXPECT_EQ(page->OverviewText()->GetValue(),
              "Resource field : Level : Production / hour\n\n"
              "Woodcutter (Field 1) : Level 2 : 10 Wood/hr\n"
              "Woodcutter (Field 3) : Level 1 : 5 Wood/hr\n\n"
              "Clay Pit (Field 5) : Level 1 : 5 Clay/hr\n\n"
              "Iron Mine (Field 4) : Level 0 : 2 Iron/hr\n\n"
              "Wheat Field (Field 2) : Level 1 : 7 Wheat/hr\n");
    // The hourly lines match the stocks' second values, such as 15 for Wood. The 40 consumed is
    // the village's population.
    EXPECT_EQ(page->SummaryText()->GetValue(),
              "Production:\n\t15 Wood per hour\n\t5 Clay per hour\n\t2 Iron per hour\n"
              "\t7 Wheat per hour\n\nTotal Wheat Produced: 7 per hour\n"
              "Total Wheat Consumed: 40 per hour");
}

TEST_F(InformationPanelTest, TextsAreReadOnlyWithTheirSizesAndFont) {
    OverviewPage* page = Open(OverviewAccount(), Section::Resources);
    for (wxTextCtrl* text : {page->OverviewText(), page->SummaryText()}) {
        EXPECT_FALSE(text->IsEditable());
        EXPECT_TRUE(text->IsMultiLine());
        EXPECT_EQ(text->GetFont().GetPointSize(), 8);
        EXPECT_EQ(text->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    }
    EXPECT_TRUE(page->OverviewText()->HasFlag(wxTE_CENTRE));
    EXPECT_FALSE(page->SummaryText()->HasFlag(wxTE_CENTRE));
    // The sizes are fixed and do not follow the 800 by 400 frame.
    EXPECT_EQ(page->OverviewText()->GetSize(), wxSize(450, 300));
    EXPECT_EQ(page->SummaryText()->GetSize(), wxSize(250, 125));
}

TEST_F(InformationPanelTest, OtherSectionsStayEmpty) {
    for (Section section : {Section::Buildings, Section::Units}) {
        // Each turn opens another frame; TearDown destroys them together.
        OverviewPage* page = Open(OverviewAccount(), section);
        // The page itself is still built for these sections, but without children, so callers must
        // expect null from both accessors.
        EXPECT_TRUE(page->GetChildren().empty());
        EXPECT_EQ(page->OverviewText(), nullptr);
        EXPECT_EQ(page->SummaryText(), nullptr);
    }
}

TEST_F(InformationPanelTest, SummaryListsOnlyTheStocksThatExist) {
    Account account = OverviewAccount();
    // Keeps Wood and Clay. The totals must still appear and still say Wheat, although the stock
    // that would supply that name is gone.
    account.villages[0].stocks.resize(2);
    OverviewPage* page = Open(account, Section::Resources);
    EXPECT_EQ(page->SummaryText()->GetValue(),
              "Production:\n\t15 Wood per hour\n\t5 Clay per hour\n\n"
              "Total Wheat Produced: 7 per hour\nTotal Wheat Consumed: 40 per hour");
}

TEST_F(InformationPanelTest, LatinOneGameTextIsShownReadably) {
    Account account = OverviewAccount();
    // The byte e4 is "ä" in Latin-1 but is not valid UTF-8 before an "n", so reading the name as
    // UTF-8 alone would fail. The escape ends at the "n", which is no hex digit.
    account.villages[0].stocks[3].name = "Getr\xe4nk";  // Latin-1 bytes from the page
    OverviewPage* page = Open(account, Section::Resources);
    // The stock's name is used in the totals line, so the decoded word has to turn up there.
    EXPECT_NE(page->SummaryText()->GetValue().Find(wxString::FromUTF8("Total Getränk Produced")),
              wxNOT_FOUND);
}

}  // namespace
