// Rows not yet saved are never thrown away unasked: the title shows them, and
// closing the section window, loading or ending the program asks first.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <filesystem>
#include <functional>

#include "app/main_frame.h"
#include "gui/gui_test_support.h"
#include "gui/section_test_support.h"
#include "gui/unsaved_rows_fixture.h"
#include "gui/widget_inspection.h"
#include "session/config_reader.h"
#include "ui/main/main_panel.h"
#include "ui/section/build_queue_panel.h"
#include "ui/section/section_panel.h"
#include "ui/section/section_window.h"

namespace fs = std::filesystem;

namespace {

// Shared by closing the section window and by ending the program; both must ask the same question.
const char* const ClosingQuestion = "Save changes to the build queue before closing?";

/// Presses Exit on the main window's village selection page.
void PressMainWindowExit(MainFrame* main) {
    // The Exit button sits on the village selection page, so the wizard is moved there before it
    // is pressed.
    main->Panel()->MoveForward(VILLAGE_SELECTION_PAGE);
    ClickButton(main->Panel()->VillageSelection().ExitButton());
}

/// The ways a user closes the section window without ending the program.
const struct ClosingWay {
    const char* name;
    // Takes the frame as an argument because this table is built before any window exists, and
    // each case opens a new one.
    std::function<void(SectionWindow*)> close;
} ClosingWays[] = {
    {"Escape",
     [](SectionWindow* frame) {
         // Escape reaches the frame as the wxID_CLOSE menu command, so that command is sent
         // directly.
         wxCommandEvent escape(wxEVT_MENU, wxID_CLOSE);
         frame->GetEventHandler()->ProcessEvent(escape);
     }},
    {"close box", [](SectionWindow* frame) { frame->Close(false); }},
    {"Back to Build Options",
     [](SectionWindow* frame) { ClickButton(frame->Panel()->BackButton()); }},
};

/// The section window as it opens, nothing added yet.
class UnsavedRowsTest : public UnsavedRowsFixture {
protected:
    // Each test starts with an open section window. Tests that loop over cases call OpenSection
    // again, so no case inherits the rows of the one before.
    void SetUp() override { OpenSection(); }

    std::string Status() { return Queue()->StatusBox()->GetValue().utf8_string(); }
};

/// The title once the rows belong to a file: the file, the village and the section.
std::string FileTitle(const std::string& file) {
    // The separators are en dashes: "saved.queue" gives "saved.queue – Hillfort – Resources".
    // Village and section are fixed here, so they must match what the fixture opens.
    return file + " \u2013 Hillfort \u2013 Resources";
}

// Walks one window through a chain of steps, so each title depends on the steps before it. The
// star appears when rows are added or removed and goes once they are saved, set active or replaced
// by a load.
TEST_F(UnsavedRowsTest, TitleMarksRowsThatDifferFromTheFileAndNamesIt) {
    EXPECT_EQ(FrameTitle(), Title);
    const std::string marked = std::string("*") + Title;
    const std::string saved = FileTitle("saved.queue");
    const struct {
        const char* step;
        std::function<void()> run;
        std::string title;
    } steps[] = {
        {"add", [&] { AddUnsavedRow(); }, marked},
        {"save",
         [&] {
             // Answers are queued before the click, because the dialog is answered while the click
             // is still being handled.
             prompts_.fileAnswers.push_back("Queues/saved.queue");
             Click(Queue()->SaveButton());
         },
         saved},
        {"add after the save", [&] { AddRow(Queue(), "Clay Pit", "9", "1"); }, "*" + saved},
        {"set active", [&] { Click(Queue()->SetActiveButton()); }, saved},
        {"remove",
         [&] {
             // Row 1 is the second row, the Clay Pit added after the save; row 0 came from
             // AddUnsavedRow.
             SelectListRow(Queue()->QueueList(), 1);
             Click(Queue()->RemoveButton());
         },
         "*" + saved},
        {"load",
         [&] {
             // The removal left unsaved changes, so Load asks first. Alternative means going on
             // without saving, and only then is the file answer used.
             prompts_.answers.push_back(Answer::Alternative);
             prompts_.fileAnswers.push_back("Queues/plan.queue");
             Click(Queue()->LoadButton());
         },
         FileTitle("plan.queue")},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.run();
        EXPECT_EQ(FrameTitle(), s.title);
    }
}

// A status line naming a file must vanish as soon as the rows stop matching that file. Adding is
// checked after a save and removing after a load, so both messages and both kinds of change are
// covered.
TEST_F(UnsavedRowsTest, StatusNeverSpeaksOfRowsTheListNoLongerHolds) {
    AddUnsavedRow();
    prompts_.fileAnswers.push_back("Queues/saved.queue");
    Click(Queue()->SaveButton());
    ASSERT_EQ(Status(), "Queue saved to saved.queue.");
    AddRow(Queue(), "Clay Pit", "9", "1");
    EXPECT_EQ(Status(), "");

    prompts_.answers.push_back(Answer::Alternative);
    prompts_.fileAnswers.push_back("Queues/plan.queue");
    Click(Queue()->LoadButton());
    ASSERT_EQ(Status(), "Queue loaded from plan.queue.");
    SelectListRow(Queue()->QueueList(), 0);
    Click(Queue()->RemoveButton());
    EXPECT_EQ(Status(), "");
}

// Runs every way of closing twice, untouched and just after a save: 3 ways times 2 states make 6
// windows. A saved row must count as no change at all.
TEST_F(UnsavedRowsTest, ClosingWithoutUnsavedRowsAsksNothing) {
    for (const ClosingWay& way : ClosingWays) {
        for (bool saved : {false, true}) {
            SCOPED_TRACE(std::string(way.name) + (saved ? ", after a save" : ", untouched"));
            OpenSection();
            if (saved) {
                AddUnsavedRow();
                prompts_.fileAnswers.push_back("Queues/saved.queue");
                Click(Queue()->SaveButton());
            }
            way.close(frame_);
            EXPECT_TRUE(prompts_.questions.empty());
            // Closing the section window brings the main window back, so the program goes on
            // instead of ending.
            EXPECT_TRUE(mainWindow_->IsShown());
            EXPECT_TRUE(SectionClosed());
        }
    }
}

// Crosses the 3 ways of closing with 5 answers, 15 windows in all. The window may close only if
// the rows were saved or knowingly given up; a cancel at any later dialog must leave the rows, the
// file and the window as they were.
TEST_F(UnsavedRowsTest, ClosingWithUnsavedRowsDoesWhatTheAnswerSays) {
    const struct {
        const char* name;
        std::vector<Answer> answers;  // the closing question, then the replace question
        const char* fileAnswer;       // nullptr: the save dialog is not reached or cancelled
        // Also tells whether the main window is shown afterwards, since it reappears exactly when
        // the section window closes.
        bool closes;
        const char* planBytes;  // Queues/plan.queue afterwards
    } cases[] = {
        {"Cancel", {Answer::Cancel}, nullptr, false, OldBytes},
        {"Close without saving", {Answer::Alternative}, nullptr, true, OldBytes},
        {"Save, file dialog cancelled", {Answer::Affirmative}, "", false, OldBytes},
        {"Save, replace cancelled",
         {Answer::Affirmative, Answer::Cancel},
         "Queues/plan.queue",
         false,
         OldBytes},
        {"Save, replaced",
         {Answer::Affirmative, Answer::Affirmative},
         "Queues/plan.queue",
         true,
         RowBytes},
    };
    for (const ClosingWay& way : ClosingWays) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(way.name) + ": " + c.name);
            OpenSection();
            AddUnsavedRow();
            prompts_.answers.assign(c.answers.begin(), c.answers.end());
            // nullptr queues nothing, so a case that should not reach the file dialog has no
            // answer waiting for it.
            if (c.fileAnswer) prompts_.fileAnswers.push_back(c.fileAnswer);
            way.close(frame_);
            // Stops the test here if nothing was asked, because the next lines index the first
            // question.
            ASSERT_FALSE(prompts_.questions.empty());
            EXPECT_EQ(prompts_.questions[0].message, ClosingQuestion);
            EXPECT_EQ(prompts_.questions[0].caption, "Quorvel Bot - Build Queue");
            EXPECT_EQ(prompts_.questions[0].affirmative, "&Save");
            EXPECT_EQ(prompts_.questions[0].alternative, "Close &without saving");
            // One question per scripted answer: saving over plan.queue asks a second time before
            // replacing, so those cases expect 2 and the others 1. The count relies on OpenSection
            // starting each case with no recorded questions.
            EXPECT_EQ(prompts_.questions.size(), c.answers.size());
            EXPECT_EQ(prompts_.files.size(), c.fileAnswer ? 1u : 0u);
            EXPECT_EQ(ReadTextFile("Queues/plan.queue"), c.planBytes);
            EXPECT_EQ(mainWindow_->IsShown(), c.closes);
            EXPECT_EQ(SectionClosed(), c.closes);
            // Queue() is read only while the window is still open; after a close there is no page
            // left to ask.
            if (!c.closes) {
                EXPECT_EQ(Queue()->RowCount(), 1);
                EXPECT_EQ(FrameTitle(), std::string("*") + Title);
            }
        }
    }
}

TEST_F(UnsavedRowsTest, SavingToANewFileClosesTheWindow) {
    AddUnsavedRow();
    prompts_.answers.push_back(Answer::Affirmative);
    // The name has no extension, and the file is written as new.queue. No such file exists yet, so
    // no replace question follows and a single answer is enough.
    prompts_.fileAnswers.push_back("Queues/new");
    frame_->Close(false);
    EXPECT_EQ(ReadTextFile("Queues/new.queue"), RowBytes);
    EXPECT_TRUE(SectionClosed());
}

TEST_F(UnsavedRowsTest, AClosingThatCannotWaitAsksNothing) {
    AddUnsavedRow();
    // A forced close cannot be vetoed, so a question would offer a Cancel that could not be
    // honoured. The window closes and the row is dropped.
    frame_->Close(true);
    EXPECT_TRUE(prompts_.questions.empty());
    EXPECT_TRUE(SectionClosed());
}

// Loading replaces the rows, so it asks as closing does. The open dialog may appear only after the
// rows are saved or given up: cancelling either the question or the save dialog stops the load
// before it.
TEST_F(UnsavedRowsTest, LoadingOverUnsavedRowsDoesWhatTheAnswerSays) {
    const struct {
        const char* name;
        Answer answer;
        // Used up in order, so in the Save case the first name goes to the save dialog and the
        // second to the open dialog.
        std::vector<const char*> fileAnswers;  // save (when asked), then open
        int opened;                            // open dialogs shown
        const char* planBytes;
        bool loaded;
    } cases[] = {
        {"Cancel", Answer::Cancel, {}, 0, OldBytes, false},
        {"Load without saving", Answer::Alternative, {"Queues/other.queue"}, 1, OldBytes, true},
        {"Save, file dialog cancelled", Answer::Affirmative, {""}, 0, OldBytes, false},
        {"Save",
         Answer::Affirmative,
         {"Queues/saved.queue", "Queues/other.queue"},
         1,
         OldBytes,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenSection();
        WriteTextFile("Queues/other.queue", "UPDATE:id=2;\n");  // a Clay Pit row
        AddUnsavedRow();
        prompts_.answers.push_back(c.answer);
        for (const char* answer : c.fileAnswers) prompts_.fileAnswers.push_back(answer);
        Click(Queue()->LoadButton());
        // One question even when saving, because saved.queue does not exist yet and needs no
        // replace question.
        ASSERT_EQ(prompts_.questions.size(), 1u);
        EXPECT_EQ(prompts_.questions[0].message, "Save changes to the build queue before loading?");
        EXPECT_EQ(prompts_.questions[0].affirmative, "&Save");
        EXPECT_EQ(prompts_.questions[0].alternative, "Load &without saving");
        // The question and the file selector belong to the section window.
        EXPECT_EQ(prompts_.questions[0].parent, frame_);
        for (const AskedFile& file : prompts_.files) EXPECT_EQ(file.parent, frame_);
        int opened = 0;
        // The comparison adds 1 or 0, so only open dialogs are counted. In the Save case two
        // dialogs are recorded but `opened` is 1.
        for (const AskedFile& file : prompts_.files) opened += file.message == "Load Queue";
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(ReadTextFile("Queues/plan.queue"), c.planBytes);
        // Only the Save case that runs to the end writes this file; the one whose file dialog is
        // cancelled has `loaded` false.
        if (c.answer == Answer::Affirmative && c.loaded) {
            EXPECT_EQ(ReadTextFile("Queues/saved.queue"), RowBytes);
        }
        // The unsaved row is a Woodcutter and other.queue holds a Clay Pit, so the first row alone
        // shows which list is in place.
        EXPECT_EQ(Queue()->Queue()[0].resourceType, c.loaded ? "Clay Pit" : "Woodcutter");
        EXPECT_EQ(FrameTitle(), c.loaded ? FileTitle("other.queue") : std::string("*") + Title);
    }
}

// Both exits run against the same window, which works only because a cancelled exit leaves it open
// with its row. No answer is queued, so the question counts as cancelled.
TEST_F(UnsavedRowsTest, ExitWithUnsavedRowsCancelledKeepsEverything) {
    AddUnsavedRow();
    const struct {
        const char* name;
        std::function<void()> exit;
    } ways[] = {
        {"Exit", [this] { ClickButton(frame_->Panel()->ExitButton()); }},
        {"Ctrl+Q",
         [this] {
             wxCommandEvent quit(wxEVT_MENU, wxID_EXIT);
             frame_->GetEventHandler()->ProcessEvent(quit);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Cleared so that the size check below counts this exit's question and not the earlier one
        // as well.
        prompts_.questions.clear();
        way.exit();  // the question is cancelled: the program goes on
        ASSERT_EQ(prompts_.questions.size(), 1u);
        EXPECT_EQ(prompts_.questions[0].message, ClosingQuestion);
        EXPECT_FALSE(SectionClosed());
        EXPECT_FALSE(ui_->Quit().Ending());
        EXPECT_EQ(Queue()->RowCount(), 1);
    }
    EXPECT_EQ(ReadTextFile("Queues/plan.queue"), OldBytes);
}

// Ending the program from the main window must also ask about rows held in the section window. The
// close box, Exit and Ctrl+Q are tried in turn on the same two windows, each asking once and each
// cancelled.
TEST_F(UnsavedRowsTest, MainWindowClosingAsksTheSectionWindowFirst) {
    auto* main = new MainFrame(ui_->Context(), "Quorvel Bot", wxDefaultPosition, wxSize(320, 320),
                               ReadConfig());
    AddUnsavedRow();
    // Close returns false when the closing was vetoed, which is how the cancelled question shows
    // up here.
    EXPECT_FALSE(main->Close(false));  // the question is cancelled: the program goes on
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].message, ClosingQuestion);

    prompts_.questions.clear();
    PressMainWindowExit(main);
    EXPECT_EQ(prompts_.questions.size(), 1u);

    prompts_.questions.clear();
    wxCommandEvent quit(wxEVT_MENU, wxID_EXIT);  // Ctrl+Q
    main->GetEventHandler()->ProcessEvent(quit);
    EXPECT_EQ(prompts_.questions.size(), 1u);
    EXPECT_FALSE(SectionClosed());
    EXPECT_FALSE(ui_->Quit().Ending());
    EXPECT_EQ(ReadTextFile("Queues/plan.queue"), OldBytes);
}

// Runs 3 exits with 2 answers each, 6 runs in all. The file is read after the main loop has ended,
// so a save that was asked for must be complete by then.
TEST_F(UnsavedRowsTest, ExitEndsTheProgramOnlyAfterTheAnswer) {
    const struct {
        const char* name;
        std::vector<Answer> answers;
        size_t questions;
        const char* saved;  ///< plan.queue once the program ended
    } cases[] = {
        {"Close without saving", {Answer::Alternative}, 1, OldBytes},
        {"Save", {Answer::Affirmative, Answer::Affirmative}, 2, RowBytes},
    };
    const struct {
        const char* name;
        std::function<void()> exit;
    } ways[] = {
        {"Exit", [this] { ClickButton(frame_->Panel()->ExitButton()); }},
        {"Ctrl+Q",
         [this] {
             wxCommandEvent quit(wxEVT_MENU, wxID_EXIT);
             frame_->GetEventHandler()->ProcessEvent(quit);
         }},
        {"main window's Exit",
         [this] {
             // Built inside the exit itself, so each run gets a main window that belongs to the
             // section just opened.
             auto* main = new MainFrame(ui_->Context(), "Quorvel Bot", wxDefaultPosition,
                                        wxSize(320, 320), ReadConfig());
             PressMainWindowExit(main);
         }},
    };
    for (const auto& way : ways) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(way.name) + ": " + c.name);
            OpenSection();
            AddUnsavedRow();
            prompts_.answers.assign(c.answers.begin(), c.answers.end());
            // Queued for both cases; without saving, no file dialog opens and the answer stays
            // unused.
            prompts_.fileAnswers.push_back("Queues/plan.queue");
            // The exit runs inside the helper, so the prompts must be scripted before this call
            // and checked after it.
            EXPECT_TRUE(EndsTheMainLoop(way.exit));
            EXPECT_EQ(prompts_.questions.size(), c.questions);
            EXPECT_EQ(ReadTextFile("Queues/plan.queue"), c.saved);
        }
    }
}

// A forced close of the main window ends the program without a question, even with a row unsaved.
// The row is lost, and plan.queue keeps its old bytes because nothing is saved on the way out.
TEST_F(UnsavedRowsTest, MainWindowClosingThatCannotWaitAsksNothing) {
    auto* main = new MainFrame(ui_->Context(), "Quorvel Bot", wxDefaultPosition, wxSize(320, 320),
                               ReadConfig());
    AddUnsavedRow();
    EXPECT_TRUE(EndsTheMainLoop([main] { main->Close(true); }));
    EXPECT_TRUE(prompts_.questions.empty());
    EXPECT_EQ(ReadTextFile("Queues/plan.queue"), OldBytes);
}

}  // namespace
