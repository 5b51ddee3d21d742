/*
 * Drives the real main window in a scratch folder, from preparing the folder at start to ending
 * the main loop. Files a test writes must be in place before the window opens, because the
 * configuration is read while the frame is being constructed. After that the tests hand an account
 * to the panel's model, move between pages, and read the outcome from widgets, the page history
 * and the model's list selection. The fixture holds the one frame pointer that its helpers go
 * through, so a window must be open before they are called.
 */
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>

#include "app/main_frame.h"
#include "app/working_directory.h"
#include "gui/gui_test_support.h"
#include "gui/widget_inspection.h"
#include "session/config_reader.h"
#include "session/flows.h"
#include "ui/main/main_panel.h"
#include "ui/main/village_list.h"

namespace fs = std::filesystem;

namespace {

/// A main window in a fresh working directory, closed after the test.
class MainWindowTest : public testing::Test {
protected:
    void TearDown() override {
        // Windows go first, while the fixture's UI context still exists: members are destroyed
        // only after TearDown. The log is one shared instance, so errors left in it would let a
        // later check for a reported error pass wrongly.
        DestroyAllTopLevelWindows();
        TestLog::Instance().errors.clear();
    }

    MainFrame* OpenMainWindow() {
        // The frame pointer is set here, and Panel() and List() dereference it without a null
        // check.
        frame_ = new MainFrame(ui_.Context(), "Quorvel Bot", wxDefaultPosition, wxSize(320, 320),
                               ReadConfig());
        return frame_;
    }
    MainPanel& Panel() { return *frame_->Panel(); }

    /// The village selection page built from the sample account.
    void ShowVillagesOf(const Account& account) {
        LoginResult login;  // as a login tells the model, and the model the pages
        login.account = account;
        // The model gets the account before the page is shown, since a page takes its texts when
        // it is built and does not refresh them later.
        Panel().Model().LoggedIn(login);
        Panel().MoveForward(VILLAGE_SELECTION_PAGE);
    }

    VillageList* List() { return Panel().VillageSelection().Villages(); }

    // Row -1 stands for no row. Pending events are run before returning, so the model can be
    // checked straight away.
    void SelectRow(int row) {
        ChooseRow(List(), row);
        PumpEvents();
    }

    /// A cell as the list itself gives it to whoever reads it.
    wxString CellText(int row, int column) {
        // The casts to unsigned turn a negative index into a huge one, so callers pass only rows
        // and columns that exist.
        return List()->GetTextValue(static_cast<unsigned>(row), static_cast<unsigned>(column));
    }

    // Declared first, so it is set up before the UI context and outlives it.
    ScopedWorkingDirectory dir_;
    TestUi ui_;
    MainFrame* frame_ = nullptr;
};

TEST_F(MainWindowTest, FirstStartCreatesFoldersAndAnEmptyLog) {
    PrepareWorkingDirectory();
    EXPECT_TRUE(fs::is_directory("Logs"));
    EXPECT_TRUE(fs::is_directory("Queues"));
    // A fatal check, because asking for the size of a missing file would throw.
    ASSERT_TRUE(fs::is_regular_file("Logs/Login.log"));
    EXPECT_EQ(fs::file_size("Logs/Login.log"), 0u);
}

TEST_F(MainWindowTest, SecondStartEmptiesTheLogAndKeepsQueues) {
    PrepareWorkingDirectory();
    WriteTextFile("Logs/Login.log", "[10:00:00]\told line\n");
    WriteTextFile("Queues/mine.queue", "UPDATE:id=1;\n");
    // The second call plays the part of the second start, in a folder that already has content.
    PrepareWorkingDirectory();
    EXPECT_EQ(fs::file_size("Logs/Login.log"), 0u);
    EXPECT_EQ(ReadTextFile("Queues/mine.queue"), "UPDATE:id=1;\n");
}

TEST_F(MainWindowTest, LogsAsAPlainFileIsReportedAndTheWindowStillOpens) {
    // A plain file with this name stops a directory of the same name from being created.
    WriteTextFile("Logs", "not a folder");
    PrepareWorkingDirectory();
    EXPECT_FALSE(TestLog::Instance().errors.empty());
    EXPECT_TRUE(fs::is_directory("Queues"));
    OpenMainWindow();
    EXPECT_EQ(frame_->GetTitle(), "Quorvel Bot - Login");
}

TEST_F(MainWindowTest, OpensOnTheLoginPageWithTheConfiguredAccount) {
    // The space inside the password checks that a value runs up to its semicolon and is not cut at
    // a blank.
    WriteTextFile("config.ini", "Username:ada;\nPassword:se cret;\nAutologin:false;\n");
    OpenMainWindow();
    EXPECT_EQ(frame_->GetTitle(), "Quorvel Bot - Login");
    EXPECT_EQ(frame_->GetSize(), wxSize(320, 320));
    EXPECT_EQ(Panel().CurrentPage(), LOGIN_PAGE);
    EXPECT_EQ(Panel().Login().UserName()->GetValue(), "ada");
    EXPECT_EQ(Panel().Login().Password()->GetValue(), "se cret");
    EXPECT_TRUE(Panel().Login().Password()->HasFlag(wxTE_PASSWORD));
    // Stricter than IsShown(): the parents and the window itself must be visible too.
    EXPECT_TRUE(Panel().Login().LoginButton()->IsShownOnScreen());
}

TEST_F(MainWindowTest, WithoutConfigTheFieldsAreEmpty) {
    OpenMainWindow();
    EXPECT_TRUE(Panel().Login().UserName()->GetValue().empty());
    EXPECT_TRUE(Panel().Login().Password()->GetValue().empty());
    EXPECT_TRUE(Panel().Model().GetAccount().villages.empty());
}

TEST_F(MainWindowTest, VillageListShowsOneRowPerVillageWithTheCapitalStarred) {
    OpenMainWindow();
    ShowVillagesOf(SampleAccount());
    VillageList* list = List();
    // Fatal checks, so that no cell is read from a row or column that is not there.
    ASSERT_EQ(list->GetItemCount(), 3);
    ASSERT_EQ(list->GetColumnCount(), 4u);
    EXPECT_EQ(list->GetColumn(0)->GetTitle(), "No.");
    EXPECT_EQ(list->GetColumn(1)->GetTitle(), "Village Name");
    EXPECT_EQ(list->GetColumn(2)->GetTitle(), "Population");
    EXPECT_EQ(list->GetColumn(3)->GetTitle(), "Coordinates");
    EXPECT_EQ(CellText(0, 0), "1");
    // Numbering starts at 1 while rows start at 0, so row 2 shows 3.
    EXPECT_EQ(CellText(2, 0), "3");
    EXPECT_EQ(CellText(0, 1), "Hillfort");
    EXPECT_EQ(CellText(1, 1), wxString::FromUTF8("Dörfchen (capital)"));
    EXPECT_EQ(CellText(1, 2), "240");
    EXPECT_EQ(CellText(2, 3), "(-20|15)");
    // The item data is the zero-based village index, 2 here, and not the number 3 shown in the
    // first column.
    EXPECT_EQ(list->GetItemData(list->RowToItem(2)), 2u);
    EXPECT_EQ(Panel().VillageSelection().Rank()->GetLabel(), "117");
    EXPECT_EQ(Panel().VillageSelection().Alliance()->GetLabel(), "Wolves");
    EXPECT_EQ(frame_->GetTitle(), "Quorvel Bot - Village Selection");
}

TEST_F(MainWindowTest, LatinOneVillageNamesShowRight) {
    Account account;
    Village village;
    // The escape ends after F6 because r is not a hex digit. That byte is ö in Latin-1.
    village.name = "D\xF6rfchen";  // not UTF-8: shown as Latin-1
    account.villages.push_back(village);
    OpenMainWindow();
    ShowVillagesOf(account);
    EXPECT_EQ(CellText(0, 1), wxString::FromUTF8("Dörfchen"));
}

TEST_F(MainWindowTest, AccountWithoutVillagesHasColumnsAndNoRows) {
    OpenMainWindow();
    ShowVillagesOf(Account());
    EXPECT_EQ(List()->GetColumnCount(), 4u);
    EXPECT_EQ(List()->GetItemCount(), 0);
}

TEST_F(MainWindowTest, SelectionAndDeselectionTrackTheRow) {
    OpenMainWindow();
    ShowVillagesOf(SampleAccount());
    // Showing the page selects nothing by itself.
    EXPECT_EQ(Panel().Model().ListSelection(), -1);
    SelectRow(2);
    EXPECT_EQ(Panel().Model().ListSelection(), 2);
    SelectRow(-1);
    EXPECT_EQ(Panel().Model().ListSelection(), -1);
}

TEST_F(MainWindowTest, PageMovesKeepTheHistoryAndBackReturnsToTheSamePage) {
    OpenMainWindow();
    ShowVillagesOf(SampleAccount());
    SelectRow(1);
    // The history holds the pages left behind, not the current one: moving from login to the
    // villages stores just the login page.
    EXPECT_EQ(Panel().PageHistory(), std::deque<int>({LOGIN_PAGE}));

    Panel().MoveForward(BUILD_OPTIONS_PAGE);
    EXPECT_EQ(frame_->GetTitle(), "Quorvel Bot - Build Options");
    EXPECT_EQ(Panel().PageHistory(), std::deque<int>({LOGIN_PAGE, VILLAGE_SELECTION_PAGE}));
    // The list can still be reached here because a page that is left is hidden, not destroyed.
    EXPECT_FALSE(List()->IsShown());

    ClickButton(Panel().BuildOptions().BackButton());
    EXPECT_EQ(Panel().CurrentPage(), VILLAGE_SELECTION_PAGE);
    EXPECT_EQ(frame_->GetTitle(), "Quorvel Bot - Village Selection");
    // Going back takes the last entry off the history and does not add the page being left.
    EXPECT_EQ(Panel().PageHistory(), std::deque<int>({LOGIN_PAGE}));
    EXPECT_TRUE(List()->IsShown());
    EXPECT_TRUE(List()->IsRowSelected(1));
    EXPECT_EQ(Panel().Model().ListSelection(), 1);
    EXPECT_FALSE(Panel().Login().UserName()->IsShown());
}

TEST_F(MainWindowTest, PagesAreBuiltOnceAndKeepTheirFirstTexts) {
    OpenMainWindow();
    ShowVillagesOf(SampleAccount());
    Panel().MoveForward(BUILD_OPTIONS_PAGE);
    // Changed after the selection page was built with 117. The label checked below must still show
    // the old rank, which proves the page was not built again.
    Panel().Model().GetAccount().rank = "1";
    ClickButton(Panel().BuildOptions().BackButton());
    EXPECT_TRUE(Panel().IsPageBuilt(BUILD_OPTIONS_PAGE));
    EXPECT_EQ(Panel().VillageSelection().Rank()->GetLabel(), "117");
}

TEST_F(MainWindowTest, ClosingTheWindowEndsTheProgram) {
    for (const bool force : {false, true}) {
        SCOPED_TRACE(force ? "a close that cannot wait" : "the close box");
        // Each round has its own context, so the ending state left by the first close cannot
        // satisfy the check in the second.
        TestUi ui;
        frame_ = new MainFrame(ui.Context(), "Quorvel Bot", wxDefaultPosition, wxSize(320, 320),
                               ReadConfig());
        // An unforced close may be vetoed by a handler, a forced one may not; both have to end the
        // loop.
        EXPECT_TRUE(EndsTheMainLoop([this, force] { frame_->Close(force); }));
        EXPECT_TRUE(ui.Quit().Ending());
        // Must happen inside the loop body, as this round's context is gone before TearDown runs.
        DestroyAllTopLevelWindows();
    }
}

TEST_F(MainWindowTest, ExitButtonEndsTheProgram) {
    OpenMainWindow();
    ShowVillagesOf(SampleAccount());
    EXPECT_TRUE(EndsTheMainLoop([this] { ClickButton(Panel().VillageSelection().ExitButton()); }));
}

}  // namespace
