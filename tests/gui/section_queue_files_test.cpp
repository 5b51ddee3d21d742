/*
 * Drives the build queue page through its buttons and checks what reaches the disk, the list, the
 * planned village and the status box. A test queues its replies in the shared prompts object,
 * clicks Save, Load or Set Active, and then reads back both the files and the prompts the page
 * raised. Replies must be queued before the click, because the page asks for them while the click
 * is handled. Files live in a Queues folder under a working directory that belongs to the single
 * test, so relative paths such as Queues/a.queue do not meet between tests. The expected numbers
 * rest on the starting levels of the sample village: fields 1, 3 and 14 are Woodcutters at 2, 1
 * and 0, fields 5 and 6 are Clay Pits at 1 and 0.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <set>

#include "base/clock.h"
#include "gui/gui_test_support.h"
#include "gui/section_test_support.h"
#include "ui/section/build_queue_panel.h"

namespace fs = std::filesystem;

namespace {

using Texts = std::vector<std::string>;

// What the rows of AddExampleRows come to, one entry per level gained: field 1 goes 2 to 3, field
// 3 goes 1 to 2 and then 2 to 3, field 5 goes 1 to 2. Field 3 therefore appears twice. Changing
// the sample village's levels or field order changes this text.
const char* const ExampleFile = "UPDATE:id=1;\nUPDATE:id=3;\nUPDATE:id=3;\nUPDATE:id=5;\n";
const char* const ActivePath = "Queues/QUEUE_RESOURCES_ACTIVE";

/// The queue page of the queue file village, in a working directory with a Queues folder.
class BuildQueueFilesTest : public testing::Test {
protected:
    // The folder must exist before a test writes into it. It lands in the scoped directory because
    // dir_ is constructed before SetUp runs.
    void SetUp() override {
        fs::create_directory("Queues");
        page_ = OpenQueuePage(AccountWith(QueueFileVillage()), prompts_);
    }
    // Runs while the fixture's members still exist, so the windows are gone before prompts_, which
    // the page asks through, is destroyed.
    void TearDown() override { DestroyAllTopLevelWindows(); }

    /// Two Woodcutters to level 3 and one Clay Pit to level 2, chosen as a user would.
    void AddExampleRows() {
        // The arguments are the type, the target level and how many fields should reach it.
        AddRow(page_, "Woodcutter", "3", "2");
        AddRow(page_, "Clay Pit", "2", "1");
        // A failed ASSERT leaves only this helper; the calling test goes on with whatever rows
        // there are.
        ASSERT_EQ(page_->RowCount(), 2);
    }
    // Answers the file selector with a path and clicks Save. An existing target also needs an
    // entry in prompts_.answers, queued before this call, for the question about replacing it.
    void Save(const std::string& answer) {
        prompts_.fileAnswers.push_back(wxString::FromUTF8(answer));
        Click(page_->SaveButton());
    }
    // Answers the file selector with a path and clicks Load. When the queue holds unsaved rows, an
    // entry in prompts_.answers must be queued first for the question about losing them.
    void Load(const std::string& answer) {
        prompts_.fileAnswers.push_back(wxString::FromUTF8(answer));
        Click(page_->LoadButton());
    }
    std::string Status() { return page_->StatusBox()->GetValue().utf8_string(); }
    // Reads the cells as the list shows them, not the queue behind it, so a comparison also covers
    // numbering and column text.
    std::vector<Texts> Rows() {
        std::vector<Texts> rows;
        for (int r = 0; r < page_->QueueList()->GetItemCount(); ++r)
            rows.push_back(ListRow(page_->QueueList(), r));
        return rows;
    }
    // Names of everything directly in Queues, folders included. Being a set, it does not depend on
    // the order the file system lists entries in, and a forgotten temporary file would show up as
    // an extra name.
    std::set<std::string> QueueFolder() {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator("Queues"))
            names.insert(entry.path().filename().string());
        return names;
    }
    // Levels the village would have once the queue is built, in the village's field order: 1, 3,
    // 14, 5, 6. An untouched village gives 2, 1, 0, 1, 0.
    Texts PlannedLevels() {
        Texts levels;
        for (const ResourceField& f : page_->PlannedVillage().fields) levels.push_back(f.level);
        return levels;
    }
    // Compares only the beginning of the newest message, since the rest can hold a reason given by
    // the system that differs between machines.
    void ExpectLastMessage(const std::string& start, long style) {
        // Guards the calls to back() below, which are undefined on an empty vector.
        ASSERT_FALSE(prompts_.messages.empty());
        EXPECT_EQ(prompts_.messages.back().message.utf8_string().substr(0, start.size()), start);
        EXPECT_EQ(prompts_.messages.back().caption, "Quorvel Bot - Build Queue");
        EXPECT_EQ(prompts_.messages.back().style, style);
    }

    // Declared first so that it is destroyed last, after the other members.
    ScopedWorkingDirectory dir_;
    SectionPrompts prompts_;
    // Not owned here: the page goes away with its window, so the pointer is stale after
    // DestroyAllTopLevelWindows until it is assigned again.
    BuildQueuePanel* page_ = nullptr;
};

TEST_F(BuildQueueFilesTest, SaveWritesOneLinePerLevelStep) {
    AddExampleRows();
    Save("Queues/example.queue");
    EXPECT_EQ(ReadTextFile("Queues/example.queue"), ExampleFile);
    // Four entries of 13 bytes, such as "UPDATE:id=1;" plus one newline. A carriage return per
    // line would make it 56.
    EXPECT_EQ(fs::file_size("Queues/example.queue"), 52u);
    EXPECT_EQ(Status(), "Queue saved to example.queue.");
    EXPECT_TRUE(prompts_.messages.empty());
    ASSERT_EQ(prompts_.files.size(), 1u);
    EXPECT_EQ(prompts_.files[0].message, "Save Queue");
    EXPECT_EQ(prompts_.files[0].defaultDir, "Queues");
    EXPECT_EQ(prompts_.defaultFiles[0], "");
    EXPECT_EQ(prompts_.files[0].extension, ".queue");
    EXPECT_EQ(prompts_.files[0].wildcard, "Queue files (*.queue)|*.queue|All files (*)|*");
    // The flag for the toolkit's own overwrite prompt is absent. The page asks about replacing
    // itself, because it may add an extension after the selector has closed.
    EXPECT_EQ(prompts_.files[0].flags, wxFD_SAVE);
    EXPECT_EQ(QueueFolder(), (std::set<std::string>{"example.queue"}));  // no temporary left
}

TEST_F(BuildQueueFilesTest, LoadGivesBackOneRowPerStepAndTheSamePlan) {
    WriteTextFile("Queues/example.queue", ExampleFile);
    Load("Queues/example.queue");
    // Two rows were added to make this file, but four come back: the file records single steps,
    // not the grouping. The fourth cell is the level the step reaches, so field 3 shows 2 and then
    // 3.
    EXPECT_EQ(Rows(), (std::vector<Texts>{{"1", "1", "Woodcutter", "3", "Field 1", "-", "-"},
                                          {"2", "1", "Woodcutter", "2", "Field 3", "-", "-"},
                                          {"3", "1", "Woodcutter", "3", "Field 3", "-", "-"},
                                          {"4", "1", "Clay Pit", "2", "Field 5", "-", "-"}}));
    // Fields 1 and 3 end at 3 and field 5 at 2, while 14 and 6 are not in the file and stay at 0.
    EXPECT_EQ(PlannedLevels(), (Texts{"3", "3", "0", "2", "0"}));
    EXPECT_EQ(Status(), "Queue loaded from example.queue.");
    ASSERT_EQ(prompts_.files.size(), 1u);
    EXPECT_EQ(prompts_.files[0].message, "Load Queue");
    EXPECT_EQ(prompts_.files[0].defaultDir, "Queues");
    EXPECT_EQ(prompts_.defaultFiles[0], "");
    EXPECT_EQ(prompts_.files[0].extension, ".queue");
    EXPECT_EQ(prompts_.files[0].wildcard, "Queue files (*.queue)|*.queue|All files (*)|*");
    // The selector is not told that the file must exist, so the page has to deal with a missing
    // one.
    EXPECT_EQ(prompts_.files[0].flags, wxFD_OPEN);

    // Saving the four single rows gives the same text as saving the two grouped ones, so loading
    // and saving again loses nothing.
    Save("Queues/again.queue");
    EXPECT_EQ(ReadTextFile("Queues/again.queue"), ExampleFile);
}

TEST_F(BuildQueueFilesTest, LoadReplacesTheQueueAndRebuildsThePlan) {
    AddRow(page_, "Woodcutter", "9", "3");
    // Selects a row that the load removes, so the check for -1 below shows that the old selection
    // does not carry over to the new row.
    SelectListRow(page_->QueueList(), 0);
    WriteTextFile("Queues/one.queue", "UPDATE:id=6;");
    prompts_.answers.push_back(Answer::Alternative);  // load over the unsaved row
    Load("Queues/one.queue");
    EXPECT_EQ(Rows(), (std::vector<Texts>{{"1", "1", "Clay Pit", "1", "Field 6", "-", "-"}}));
    // Field 6 goes from 0 to 1 and the Woodcutters are back at 2, 1 and 0. Had the plan been built
    // on top of the old one, they would still stand at 9.
    EXPECT_EQ(PlannedLevels(), (Texts{"2", "1", "0", "1", "1"}));
    EXPECT_EQ(page_->SelectedRow(), -1);
    EXPECT_EQ(page_->Queue().size(), 1u);
}

TEST_F(BuildQueueFilesTest, LoadReadsEntriesByColonAndSemicolonOnly) {
    struct Case {
        const char* content;
        std::vector<Texts> rows;
    } cases[] = {
        {"", {}},
        {"no entries here\n", {}},
        {"UPDATE:id=1", {}},  // unfinished entry
        {"X:id=1;", {{"1", "1", "Woodcutter", "3", "Field 1", "-", "-"}}},
        {"UPDATE:id=14;\nUPDATE:id=14;\ntrailing",
         // A row is "one woodcutter to 2": of the two at 1 now, raising picks the first.
         {{"1", "1", "Woodcutter", "1", "Field 14", "-", "-"},
          {"2", "1", "Woodcutter", "2", "Field 3", "-", "-"}}},
    };
    // The cases share one page. No answer about unsaved rows is queued, as a queue that was just
    // loaded counts as saved.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        WriteTextFile("Queues/case.queue", c.content);
        Load("Queues/case.queue");
        // In the last case the second entry names field 14, yet the row shows field 3. After the
        // first step both stand at 1, and field 3 comes earlier in the village.
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(Status(), "Queue loaded from case.queue.");
    }
}

// Entries that are complete but match no field are dropped one by one and the others still load.
// "UPDATE:;" has an empty name and counts as skipped, whereas text without a colon and semicolon
// is no entry and is not counted.
TEST_F(BuildQueueFilesTest, LoadSkipsEntriesThatNameNoFieldAndSaysHowMany) {
    struct Case {
        const char* content;
        size_t rows;
        const char* status;
    } cases[] = {
        {"UPDATE:id=1;\nUPDATE:id=99;\nUPDATE:;\nUPDATE:id=3;\n", 2,
         "Queue loaded from odd.queue. 2 entries name no field of this village and were skipped."},
        {"UPDATE:id=7;\nUPDATE:id=5;\n", 1,
         "Queue loaded from odd.queue. 1 entry names no field of this village and was skipped."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        WriteTextFile("Queues/odd.queue", c.content);
        Load("Queues/odd.queue");
        EXPECT_EQ(page_->RowCount(), static_cast<int>(c.rows));
        EXPECT_EQ(Status(), c.status);
        // The tip repeats the whole text, which can be longer than the box.
        EXPECT_EQ(page_->StatusBox()->GetToolTipText(), wxString::FromUTF8(c.status));
    }
}

TEST_F(BuildQueueFilesTest, LoadWithoutAFileChangesNothing) {
    AddExampleRows();
    const auto rowsBefore = Rows();
    // A folder whose name looks like a queue file must be treated as a missing file.
    fs::create_directory("Queues/folder.queue");
    for (const char* answer : {"Queues/missing.queue", "Queues/folder.queue"}) {
        SCOPED_TRACE(answer);
        prompts_.messages.clear();
        // Needed in both rounds: the failed load keeps the rows, and they are still unsaved.
        prompts_.answers.push_back(Answer::Alternative);  // load over the unsaved rows
        Load(answer);
        ASSERT_EQ(prompts_.messages.size(), 1u);
        EXPECT_EQ(prompts_.messages[0].message,
                  "The queue file could not be loaded: it does not exist.\n\nPlease choose an "
                  "existing queue file.");
        EXPECT_EQ(prompts_.messages[0].caption, "Quorvel Bot - Build Queue");
        EXPECT_EQ(prompts_.messages[0].style, wxOK | wxCENTRE);
        EXPECT_EQ(Rows(), rowsBefore);
        EXPECT_EQ(Status(), "");
    }
}

TEST_F(BuildQueueFilesTest, CancelInOpenOrSaveDoesNothingAndSaysNothing) {
    AddExampleRows();
    // Saving first means that Load has no unsaved rows to ask about, and leaves a status text that
    // a cancelled selector must not overwrite.
    Save("Queues/first.queue");
    const auto rowsBefore = Rows();
    for (wxButton* button : {page_->LoadButton(), page_->SaveButton()}) {
        SCOPED_TRACE(button->GetLabel());
        prompts_.fileAnswers.push_back(wxString());  // the dialog's Cancel
        Click(button);
        EXPECT_TRUE(prompts_.messages.empty());
        EXPECT_EQ(Status(), "Queue saved to first.queue.");
        EXPECT_EQ(Rows(), rowsBefore);
    }
    EXPECT_EQ(QueueFolder(), (std::set<std::string>{"first.queue"}));
}

TEST_F(BuildQueueFilesTest, UnreadableFileKeepsTheQueueAndSaysWhy) {
    // A file that exists but whose first byte cannot be read, even by root.
    const std::string unreadable = "/proc/self/mem";
    // Systems without this file cannot stage the read error, so the test is skipped there.
    if (!fs::is_regular_file(unreadable)) GTEST_SKIP() << "no " << unreadable;
    AddExampleRows();
    const auto rowsBefore = Rows();
    prompts_.answers.push_back(Answer::Alternative);  // load over the unsaved rows
    Load(unreadable);
    ExpectLastMessage("The queue file could not be read.", wxICON_ERROR | wxOK);
    EXPECT_NE(prompts_.messages.back().message.Find("/proc/self/mem"), wxNOT_FOUND);
    EXPECT_EQ(Rows(), rowsBefore);
    EXPECT_EQ(Status(), "The queue was not loaded.");
}

TEST_F(BuildQueueFilesTest, EverySaveAsksForAFile) {
    AddExampleRows();
    // A second save does not reuse the first name: two selectors must have been shown, and b.queue
    // gets the full queue.
    Save("Queues/a.queue");
    Save("Queues/b.queue");
    ASSERT_EQ(prompts_.files.size(), 2u);
    EXPECT_EQ(ReadTextFile("Queues/b.queue"), ExampleFile);
}

TEST_F(BuildQueueFilesTest, SaveAddsTheExtensionToANameWithoutOne) {
    AddExampleRows();
    const struct {
        const char* answer;
        const char* written;
    } cases[] = {{"Queues/plain", "plain.queue"},
                 {"Queues/with.queue", "with.queue"},
                 {"Queues/other.txt", "other.txt"},
                 {"Queues/.hidden", ".hidden.queue"},
                 {"Queues/trailing.", "trailing..queue"}};
    // An extension needs text after a dot that is not the first character. So ".hidden" and
    // "trailing." count as having none and get ".queue" appended, giving "trailing..queue", while
    // "other.txt" stays as it is.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Save(c.answer);
        EXPECT_EQ(ReadTextFile(std::string("Queues/") + c.written), ExampleFile);
        EXPECT_EQ(Status(), std::string("Queue saved to ") + c.written + ".");
    }
    EXPECT_EQ(QueueFolder().size(), 5u);
    EXPECT_TRUE(prompts_.messages.empty());  // no file was there before
}

TEST_F(BuildQueueFilesTest, SaveReplacesAFileOnlyWhenTheUserClicksReplace) {
    AddExampleRows();
    const std::string old = "UPDATE:id=6;\n";
    const struct {
        Answer answer;
        const char* content;
        const char* status;
    } cases[] = {{Answer::Cancel, "UPDATE:id=6;\n", ""},
                 {Answer::Alternative, "UPDATE:id=6;\n", ""},  // no such button: no yes
                 {Answer::Affirmative, ExampleFile, "Queue saved to taken.queue."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        WriteTextFile("Queues/taken.queue", old);
        // Clears the text so that the status checked below comes from this case.
        page_->StatusBox()->SetValue("");
        prompts_.questions.clear();
        prompts_.answers.push_back(c.answer);
        Save("Queues/taken");  // the added extension names the existing file
        ASSERT_EQ(prompts_.questions.size(), 1u);
        EXPECT_EQ(prompts_.questions[0].message,
                  "A file named \"taken.queue\" already exists. Do you want to replace it?");
        EXPECT_EQ(prompts_.questions[0].caption, "Quorvel Bot - Build Queue");
        EXPECT_EQ(prompts_.questions[0].affirmative, "&Replace");
        EXPECT_EQ(prompts_.questions[0].alternative, "");
        EXPECT_TRUE(prompts_.messages.empty());
        // Whatever the answer, the file must hold either the complete old text or the complete new
        // one.
        EXPECT_EQ(ReadTextFile("Queues/taken.queue"), c.content);
        EXPECT_EQ(Status(), c.status);
    }
}

TEST_F(BuildQueueFilesTest, ReSavingKeepsThePermissionsTheUserSet) {
    AddExampleRows();
    WriteTextFile("Queues/private.queue", "UPDATE:id=6;\n");
    // Owner-only access is narrower than the usual default for new files, so a save that swapped
    // in a fresh file without copying the mode would fail the check below.
    ASSERT_EQ(::chmod("Queues/private.queue", 0600), 0);
    prompts_.answers.push_back(Answer::Affirmative);
    Save("Queues/private.queue");
    EXPECT_EQ(ReadTextFile("Queues/private.queue"), ExampleFile);
    EXPECT_EQ(fs::status("Queues/private.queue").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(QueueFolder(), (std::set<std::string>{"private.queue"}));
}

TEST_F(BuildQueueFilesTest, SaveThatCannotWriteReportsTheReason) {
    AddExampleRows();
    fs::create_directory("Queues/folder.queue");
    WriteTextFile("Queues/kept.queue", "UPDATE:id=6;\n");
    // Two different failures: the first path lies in a folder that does not exist, the second is
    // itself a folder.
    for (const char* answer : {"Queues/missing/x.queue", "Queues/folder.queue"}) {
        SCOPED_TRACE(answer);
        Save(answer);
        ExpectLastMessage("The queue was not saved.\n\n", wxICON_ERROR | wxOK);
        // The fixed beginning is 26 characters with its two newlines, so more than 30 means that a
        // reason follows it.
        EXPECT_GT(prompts_.messages.back().message.length(), 30u);  // with the system's reason
        EXPECT_EQ(Status(), "The queue was not saved.");
        // Neither attempt may leave a temporary file behind or create the missing folder.
        EXPECT_EQ(QueueFolder(), (std::set<std::string>{"folder.queue", "kept.queue"}));
    }
    EXPECT_EQ(ReadTextFile("Queues/kept.queue"), "UPDATE:id=6;\n");
}

TEST_F(BuildQueueFilesTest, SavingAnEmptyQueueAsksNothingAndWritesNothing) {
    // Clicks directly instead of calling Save, which would queue an answer that no selector takes.
    Click(page_->SaveButton());
    EXPECT_TRUE(prompts_.files.empty());
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(Status(), "The queue is empty; nothing was saved.");
    EXPECT_TRUE(QueueFolder().empty());
}

TEST_F(BuildQueueFilesTest, SetActiveWritesTheActiveFileWithoutAsking) {
    // Four entries of the same length as those in ExampleFile, so the two files differ in text but
    // not in size.
    WriteTextFile(ActivePath, "UPDATE:id=6;\nUPDATE:id=6;\nUPDATE:id=6;\nUPDATE:id=6;\n");
    AddExampleRows();
    Click(page_->SetActiveButton());
    EXPECT_TRUE(prompts_.files.empty());
    EXPECT_EQ(ReadTextFile(ActivePath), ExampleFile);
    EXPECT_EQ(Status(), "Queue set as active for Queue Village.");
    EXPECT_TRUE(prompts_.messages.empty()) << "success is told in the window, not in a box";

    // Setting the queue active does not stand in for saving it: Save still asks for a file.
    Save("Queues/next.queue");
    EXPECT_EQ(prompts_.files.size(), 1u);
    EXPECT_EQ(ReadTextFile("Queues/next.queue"), ExampleFile);
}

TEST_F(BuildQueueFilesTest, TheActiveQueueIsRememberedWithItsFileVillageAndTime) {
    // The time is worked out before the clock is replaced. 21 * 60 + 40 is 1300 minutes after
    // midnight, shown as 21:40 in local time.
    const UnixSeconds evening = LocalMomentAt(WallClockNow(), 21 * 60 + 40);
    SetWallClockSource([evening] { return evening; });
    EXPECT_EQ(page_->ActiveLine()->GetLabelText(), "Active: no queue was set active yet.");
    AddExampleRows();
    Click(page_->SetActiveButton());  // rows that never went to a file of their own
    EXPECT_EQ(page_->ActiveLine()->GetLabelText(),
              "Active: a queue not saved to a file, for Queue Village, since 21:40");
    Save("Queues/plan.queue");
    // The same rows are set active again, and now the line names plan.queue because they have been
    // saved there in between.
    Click(page_->SetActiveButton());
    const std::string line = "Active: plan.queue for Queue Village, since 21:40";
    EXPECT_EQ(page_->ActiveLine()->GetLabelText().utf8_string(), line);
    // The program's settings keep it: a page opened later shows it too.
    BuildQueuePanel* later = OpenQueuePage(AccountWith(PlanningVillage()), prompts_);
    // This page was opened on a different village, yet the line still names Queue Village: it
    // describes the remembered queue, not the page's own village.
    EXPECT_EQ(later->ActiveLine()->GetLabelText().utf8_string(), line);
    // The clock source is not part of the fixture, so the test must take its own out again or
    // later tests would keep reading 21:40.
    SetWallClockSource({});
}

TEST_F(BuildQueueFilesTest, FileSelectorsQuestionsAndBoxesBelongToThePagesWindow) {
    AddExampleRows();
    WriteTextFile("Queues/taken.queue", "UPDATE:id=6;\n");
    prompts_.answers.push_back(Answer::Affirmative);  // replace it
    Save("Queues/taken.queue");
    // Makes the queue unsaved again, which is what brings up the second question when loading.
    AddRow(page_, "Clay Pit", "2", "1");
    prompts_.answers.push_back(Answer::Alternative);  // load without saving
    Load("Queues/none.queue");                        // which is not there: a box
    wxWindow* window = wxGetTopLevelParent(page_);
    // The counts come first so that the loops below cannot pass on empty lists: one selector each
    // for Save and Load, one question each for replacing and for unsaved rows.
    ASSERT_EQ(prompts_.files.size(), 2u);
    for (const AskedFile& file : prompts_.files) EXPECT_EQ(file.parent, window);
    ASSERT_EQ(prompts_.questions.size(), 2u);
    for (const Question& question : prompts_.questions) EXPECT_EQ(question.parent, window);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].parent, window);
}

// Unlike Save on an empty queue, this also raises a box. The file on disk must stay, since writing
// an empty queue would wipe the active one.
TEST_F(BuildQueueFilesTest, SetActiveWithAnEmptyQueueKeepsTheActiveFile) {
    WriteTextFile(ActivePath, ExampleFile);
    Click(page_->SetActiveButton());
    EXPECT_TRUE(prompts_.files.empty());
    EXPECT_EQ(ReadTextFile(ActivePath), ExampleFile);
    EXPECT_EQ(Status(), "The queue is empty; the active queue was not changed.");
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].message,
              "The queue is empty; the active queue was not changed.");
    EXPECT_EQ(prompts_.messages[0].caption, "Quorvel Bot - Build Queue");
    EXPECT_EQ(prompts_.messages[0].style, wxOK | wxCENTRE);
    EXPECT_EQ(QueueFolder(), (std::set<std::string>{"QUEUE_RESOURCES_ACTIVE"}));
}

TEST_F(BuildQueueFilesTest, SetActiveThatCannotWriteReportsTheReason) {
    AddExampleRows();
    // Removes the folder, which works only because it is still empty; fs::remove throws on a
    // folder with content.
    fs::remove("Queues");
    Click(page_->SetActiveButton());
    ASSERT_EQ(prompts_.messages.size(), 1u);
    ExpectLastMessage("The queue was not set as active.\n\n", wxICON_ERROR | wxOK);
    EXPECT_EQ(Status(), "The queue was not set as active.");
    // The failed write must not bring the folder back.
    EXPECT_FALSE(fs::exists("Queues"));
}

// Field ids are written into the file as they are, so one holding a semicolon and a newline would
// turn into two entries. Such fields are dropped when the page opens, and the count is repeated
// after each status. The explicit lengths 6 and 5 keep the line ending and the zero byte in the
// strings; without the 5, the last one would be plain "id=8".
TEST_F(BuildQueueFilesTest, FieldsWithUnreadableIdsAreLeftOutAndCounted) {
    const struct {
        std::vector<std::string> forged;
        const char* note;
    } cases[] = {
        {{"id=2;\nUPDATE:id=1", std::string("id=7\r\n", 6)},
         "2 fields with unreadable numbers were left out."},
        {{std::string("id=8\0", 5)}, "1 field with an unreadable number was left out."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        // Closes the page from SetUp or the previous case, because page_ is about to point to a
        // new one.
        DestroyAllTopLevelWindows();
        Village village = QueueFileVillage();
        for (const std::string& query : c.forged) {
            village.fields.push_back(FieldOf("Woodcutter", 0, 0));  // lowest: picked first
            village.fields.back().fieldQuery = query;
        }
        page_ = OpenQueuePage(AccountWith(village), prompts_);
        EXPECT_EQ(Status(), c.note);
        // The sample village's five fields remain and only the added ones are gone.
        EXPECT_EQ(page_->PlannedVillage().fields.size(), 5u);
        AddRow(page_, "Woodcutter", "1", "1");
        Click(page_->SetActiveButton());
        // One Woodcutter to level 1 can only mean field 14, as fields 1 and 3 are already at 2 and
        // 1. An added field at level 0 would have been picked instead.
        EXPECT_EQ(ReadTextFile(ActivePath), "UPDATE:id=14;\n");
        EXPECT_EQ(Status(), std::string("Queue set as active for Queue Village. ") + c.note);
        Save("Queues/safe.queue");
        EXPECT_EQ(ReadTextFile("Queues/safe.queue"), "UPDATE:id=14;\n");
        EXPECT_EQ(Status(), std::string("Queue saved to safe.queue. ") + c.note);
        // Without this, the next case would find the file in place and be asked about replacing
        // it.
        fs::remove("Queues/safe.queue");
    }
}

}  // namespace
