// The questions that guard the player's queue, answered with real key presses
// in the real boxes: Escape never replaces a file nor loses rows, wherever the
// keyboard focus was left. These tests press real keys and so run alone.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/time.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <deque>
#include <filesystem>
#include <functional>

#include "gui/gui_test_support.h"
#include "gui/section_test_support.h"
#include "gui/unsaved_rows_fixture.h"
#include "ui/section/build_queue_panel.h"
#include "ui/section/section_panel.h"
#include "ui/section/section_window.h"

namespace fs = std::filesystem;

namespace {

/// A key with its modifiers, pressed in one modal box.
struct BoxKey {
    int code;
    int modifiers;
};
const BoxKey Escape{WXK_ESCAPE, wxMOD_NONE};
const BoxKey Enter{WXK_RETURN, wxMOD_NONE};
const BoxKey AltS{'s', wxMOD_ALT};  // "&Save"
const BoxKey AltW{'w', wxMOD_ALT};  // "Close &without saving"
const BoxKey AltR{'r', wxMOD_ALT};  // "&Replace"

/// The modal box that is up, or nullptr.
wxDialog* OpenModalBox() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* box = wxDynamicCast(window, wxDialog);
        if (box && box->IsModal() && box->IsShown()) return box;
    }
    return nullptr;
}

/// Presses one key in each of the next modal boxes, from a timer that runs inside
/// the box's own event loop. The focus is either moved into the box first or left
/// on the window behind it.
class KeysForBoxes : public wxTimer {
public:
    KeysForBoxes(std::deque<BoxKey> keys, bool focusTheBox)
        : keys_(std::move(keys)), focusTheBox_(focusTheBox) {
        Start(20);
    }
    ~KeysForBoxes() override { Stop(); }

    int Pressed() const { return pressed_; }
    /// Whether each box had the keyboard focus when its key was pressed.
    const std::vector<bool>& BoxHadFocus() const { return boxHadFocus_; }
    /// The window each box belonged to: the desktop keeps a box above its owner.
    const std::vector<wxWindow*>& BoxOwners() const { return boxOwners_; }
    bool AllPressed() const { return keys_.empty() && !pressedBox_; }

    void Notify() override {
        wxDialog* box = OpenModalBox();
        const wxLongLong now = wxGetLocalTimeMillis();
        if (pressedBox_) {
            if (now - pressedAt_ > LimitMs) {
                ADD_FAILURE() << "the key did not end the box";
                pressedBox_->EndModal(wxID_CANCEL);
            }
            return;
        }
        if (!box || keys_.empty()) return;
        if (firstSeen_ == 0) firstSeen_ = now;
        if (focusTheBox_ && !box->IsActive() && now - firstSeen_ < LimitMs) {
            box->Raise();  // without a window manager this gives it the X focus
            return;
        }
        firstSeen_ = 0;
        boxHadFocus_.push_back(box->IsActive());
        boxOwners_.push_back(box->GetParent());
        const BoxKey key = keys_.front();
        keys_.pop_front();
        pressedBox_ = box;
        pressedAt_ = now;
        ++pressed_;
        wxUIActionSimulator().Char(key.code, key.modifiers);
    }

private:
    static constexpr int LimitMs = 15000;  // only a safety net against a hung test

    std::deque<BoxKey> keys_;
    bool focusTheBox_;
    wxWeakRef<wxDialog> pressedBox_;  ///< the box the last key went to, until it is gone
    int pressed_ = 0;
    wxLongLong pressedAt_ = 0;
    wxLongLong firstSeen_ = 0;
    std::vector<bool> boxHadFocus_;
    std::vector<wxWindow*> boxOwners_;
};

/// A section window with one unsaved row over a hidden main window; the questions
/// are the real boxes, the file selector is scripted.
class UnsavedRowsKeysTest : public UnsavedRowsFixture {
protected:
    void SetUp() override {
        prompts_.realQuestions = true;
        OpenSectionWithUnsavedRow();
    }

    void OpenSectionWithUnsavedRow() {
        OpenSection();
        AddUnsavedRow();
        // The keyboard is on the section window's queue page, as after the user's last
        // click there.
        frame_->Panel()->Notebook()->SetSelection(1);
        frame_->Raise();
        ASSERT_TRUE(WaitUntil([this] { return frame_->IsActive(); }, 20000));
    }

    /// Presses a key in the section window itself, with the focus on `focus`.
    void PressInSection(wxWindow* focus, const BoxKey& key) {
        focus->SetFocus();
        PumpEvents();
        wxUIActionSimulator().Char(key.code, key.modifiers);
    }
    /// Waits until the keys for the boxes were all pressed and the last box ended.
    bool WaitForBoxes(const KeysForBoxes& keys) {
        return WaitUntil([&] { return keys.AllPressed() && !OpenModalBox(); }, 20000);
    }
    void CheckClosingAnswers(const std::function<void()>& close, bool endsProgram);
};

TEST_F(UnsavedRowsKeysTest, RealKeyEscapeOnTheReplaceQuestionKeepsTheFile) {
    for (bool focusTheBox : {true, false}) {
        SCOPED_TRACE(focusTheBox ? "focus in the box" : "focus left on the section window");
        OpenSectionWithUnsavedRow();
        prompts_.fileAnswers.push_back("Queues/plan.queue");
        KeysForBoxes keys({Escape}, focusTheBox);
        Click(Queue()->SaveButton());  // returns once the box has ended
        ASSERT_EQ(keys.Pressed(), 1);
        EXPECT_EQ(keys.BoxHadFocus(), std::vector<bool>{focusTheBox});
        ASSERT_EQ(prompts_.questions.size(), 1u);
        EXPECT_EQ(prompts_.questions[0].affirmative, "&Replace");
        EXPECT_EQ(ReadTextFile("Queues/plan.queue"), OldBytes);
        EXPECT_EQ(Queue()->StatusBox()->GetValue(), "");
        EXPECT_EQ(frame_->GetTitle(), std::string("*") + Title);
    }
}

TEST_F(UnsavedRowsKeysTest, RealKeyEnterOnTheReplaceQuestionIsItsDefaultCancel) {
    prompts_.fileAnswers.push_back("Queues/plan.queue");
    KeysForBoxes keys({Enter}, true);
    Click(Queue()->SaveButton());
    ASSERT_EQ(keys.Pressed(), 1);
    EXPECT_EQ(ReadTextFile("Queues/plan.queue"), OldBytes);
}

const char* const OldBytes = UnsavedRowsFixture::OldBytes;
const char* const RowBytes = UnsavedRowsFixture::RowBytes;

/// The answers to the closing question, as keys in the real boxes.
const struct ClosingAnswer {
    const char* name;
    std::deque<BoxKey> keys;  // the closing question, then the replace question
    bool closes;
    const char* planBytes;  // Queues/plan.queue afterwards
} ClosingAnswers[] = {
    {"Escape", {Escape}, false, OldBytes},
    {"Enter", {Enter}, false, OldBytes},  // Cancel is the default
    {"Close without saving", {AltW}, true, OldBytes},
    {"Save, Escape on replace", {AltS, Escape}, false, OldBytes},
    {"Save, Replace", {AltS, AltR}, true, RowBytes},
};

/// Closes the section window with a key, answers with keys, and checks the file's bytes.
void UnsavedRowsKeysTest::CheckClosingAnswers(const std::function<void()>& close,
                                              bool endsProgram) {
    for (const ClosingAnswer& answer : ClosingAnswers) {
        if (endsProgram && answer.closes) continue;  // see the test of the program's end below
        for (bool focusTheBox : {true, false}) {
            SCOPED_TRACE(std::string(answer.name) +
                         (focusTheBox ? ", focus in the box" : ", focus left behind"));
            OpenSectionWithUnsavedRow();
            prompts_.fileAnswers.push_back("Queues/plan.queue");
            KeysForBoxes keys(answer.keys, focusTheBox);
            close();
            wxWindow* const section = frame_;
            ASSERT_TRUE(WaitForBoxes(keys));
            EXPECT_EQ(prompts_.questions.size(), answer.keys.size());
            EXPECT_EQ(keys.BoxOwners(), std::vector<wxWindow*>(answer.keys.size(), section));
            EXPECT_EQ(ReadTextFile("Queues/plan.queue"), answer.planBytes);
            EXPECT_EQ(SectionClosed(), answer.closes);
            EXPECT_EQ(mainWindow_->IsShown(), answer.closes);
            EXPECT_FALSE(ui_->Quit().Ending());
        }
    }
}

TEST_F(UnsavedRowsKeysTest, RealKeyEscapeWithUnsavedRowsAsksFirst) {
    CheckClosingAnswers([this] { PressInSection(Queue()->QueueList(), Escape); }, false);
}

TEST_F(UnsavedRowsKeysTest, RealKeyBackWithUnsavedRowsAsksFirst) {
    CheckClosingAnswers(
        [this] {
            PressInSection(frame_->Panel()->BackButton(), {' ', wxMOD_NONE});
        },
        false);
}

TEST_F(UnsavedRowsKeysTest, RealKeyExitWithUnsavedRowsCancelledGoesOn) {
    CheckClosingAnswers(
        [this] {
            PressInSection(frame_->Panel()->ExitButton(), {' ', wxMOD_NONE});
        },
        true);
}

TEST_F(UnsavedRowsKeysTest, RealKeyExitEndsTheProgramOnlyAfterTheAnswer) {
    const struct {
        const char* name;
        std::deque<BoxKey> keys;
        const char* planBytes;  // Queues/plan.queue once the program ended
    } answers[] = {
        {"Close without saving", {AltW}, OldBytes},
        {"Save, Replace", {AltS, AltR}, RowBytes},
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.name);
        OpenSectionWithUnsavedRow();
        prompts_.fileAnswers.push_back("Queues/plan.queue");
        KeysForBoxes keys(answer.keys, false);
        EXPECT_TRUE(EndsTheMainLoop([this] {
            PressInSection(frame_->Panel()->ExitButton(), {' ', wxMOD_NONE});
        }));
        EXPECT_TRUE(keys.AllPressed());
        EXPECT_EQ(ReadTextFile("Queues/plan.queue"), answer.planBytes);
    }
}

// The file choosers get their window through the seam (see the queue file tests).
TEST_F(UnsavedRowsKeysTest, RealKeyABoxThatNamesNoWindowGoesWithTheOneInUse) {
    KeysForBoxes keys({Escape}, true);
    const Question question{"Replace the file?", "Quorvel Bot", "&Replace", wxEmptyString};
    EXPECT_EQ(DialogPrompts().Ask(question), Answer::Cancel);
    EXPECT_EQ(keys.BoxOwners(), std::vector<wxWindow*>{frame_});
}

}  // namespace
