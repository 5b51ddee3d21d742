// The section window from the keyboard and through a screen reader: names,
// labels made before their controls, keyboard order, mnemonics and keys.
#include <gtest/gtest.h>
#include <wx/accel.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dataview.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <filesystem>
#include <functional>
#include <set>

#include "gui/gui_test_support.h"
#include "gui/section_test_support.h"
#include "gui/widget_inspection.h"
#include "session/session_model.h"
#include "ui/accessibility.h"
#include "ui/scrolled_area.h"
#include "ui/section/build_queue_panel.h"
#include "ui/section/overview_page.h"
#include "ui/section/section_panel.h"
#include "ui/section/section_window.h"
#include "ui/section/status_line.h"
#include "ui/section/stocks_panel.h"
#include "ui/section/upgrades_panel.h"

namespace {

/// The children the Tab key visits, in order.
std::vector<wxWindow*> KeyboardOrder(wxWindow* parent) {
    // Looks at direct children alone, in the order wxWidgets keeps them, which is their creation
    // order unless it was changed. A container that takes the focus counts as one stop, and hidden
    // or disabled children are left out.
    std::vector<wxWindow*> order;
    for (wxWindow* child : parent->GetChildren())
        if (child->IsShown() && child->CanAcceptFocusFromKeyboard()) order.push_back(child);
    return order;
}

// Opens the whole section window on the sample account, behind a hidden main window. Some tests
// ask the accelerator table or send events directly; those named RealKey simulate key presses,
// which reach whichever window has the focus and take effect a little later.
class SectionKeyboardTest : public testing::Test {
protected:
    void SetUp() override {
        // The path is relative, so the folder is made inside dir_, which was set up as a member
        // before SetUp runs.
        std::filesystem::create_directory("Queues");
        mainWindow_ = new wxFrame(nullptr, wxID_ANY, "Quorvel Bot - Build Options");
        Account account = SampleAccount();
        LogIn(model_, account);
        frame_ = new SectionWindow(ui_.Context(), mainWindow_, "Quorvel Bot - Resources",
                                   Section::Resources, model_, wxDefaultPosition, wxSize(840, 520));
        // Hidden so that the tests can see the main window come back when the section window
        // closes.
        mainWindow_->Hide();
    }
    void TearDown() override { DestroyAllTopLevelWindows(); }

    SectionPanel* Panel() { return frame_->Panel(); }
    BuildQueuePanel* Queue() { return Panel()->QueuePage(); }
    /// The command the frame's keys give for a key press, or wxID_NONE.
    int CommandFor(int keyCode, bool control) {
        // No event is sent to the window. The key press is just looked up in the table, so a test
        // has to send the resulting command itself.
        wxKeyEvent press(wxEVT_KEY_DOWN);
        press.m_keyCode = keyCode;
        press.SetControlDown(control);
        return frame_->GetAcceleratorTable()->GetCommand(press);
    }

    ScopedWorkingDirectory dir_;
    RecordingPrompts prompts_;
    // Built from prompts_, which therefore has to be declared before it. Boxes shown through ui_
    // can then be counted in prompts_.
    TestUi ui_{prompts_};
    SessionModel model_;
    wxFrame* mainWindow_ = nullptr;
    SectionWindow* frame_ = nullptr;
};

TEST_F(SectionKeyboardTest, EveryControlHasAName) {
    BuildQueuePanel* queue = Queue();
    const struct {
        const char* page;
        wxWindow* control;
        const char* name;
    } controls[] = {
        {"section", Panel()->Notebook(), "Section pages"},
        {"section", Panel()->BackButton(), "Back to Build Options"},
        {"section", Panel()->ExitButton(), "Exit"},
        {"overview", Panel()->Overview()->OverviewText(), "Field overview"},
        {"overview", Panel()->Overview()->SummaryText(), "Production summary"},
        {"queue", queue->TypeChoice(), "Resource Type"},
        {"queue", queue->LevelChoice(), "Level"},
        {"queue", queue->NumberChoice(), "How many"},
        {"queue", queue->CostBox(), "Cost"},
        {"queue", queue->TimeBox(), "Time"},
        {"queue", queue->QueueList(), "Build queue"},
        {"queue", queue->AddButton(), "Add"},
        {"queue", queue->RemoveButton(), "Remove"},
        {"queue", queue->MoveUpButton(), "Move Up"},
        {"queue", queue->MoveDownButton(), "Move Down"},
        {"queue", queue->SetActiveButton(), "Set Current Build Queue as Active"},
        {"queue", queue->SaveButton(), "Save Queue\u2026"},
        {"queue", queue->LoadButton(), "Load Queue\u2026"},
        {"queue", queue->StatusBox(), "Status"},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(std::string(c.page) + ": " + c.name);
        // Stops the test at a missing control, since the lines below use the pointer.
        ASSERT_NE(c.control, nullptr);
        EXPECT_EQ(c.control->GetName().utf8_string(), c.name);
        // A screen reader hears the label related to the control, or else its own name.
        if (wxDynamicCast(c.control, wxButton)) continue;
        // A visible label such as "Level: " ends in a colon, so the part before it is compared. A
        // control without a label must carry the name itself.
        const wxString label = LabelledBy(c.control);
        EXPECT_EQ(label.empty() ? AccessibleName(c.control) : label.BeforeFirst(':'), c.name);
    }
}

TEST_F(SectionKeyboardTest, KeyboardOrderIsReadingOrder) {
    BuildQueuePanel* queue = Queue();
    // As they are once the three choices and a row are chosen; disabled, Tab skips them.
    for (wxButton* button : {queue->AddButton(), queue->RemoveButton(), queue->MoveUpButton(),
                             queue->MoveDownButton()})
        button->Enable();
    // The order follows the page from choosing to adding, then the list with its buttons. The
    // read-only cost, time and status boxes are stops as well.
    EXPECT_EQ(
        KeyboardOrder(queue),
        (std::vector<wxWindow*>{queue->TypeChoice(), queue->LevelChoice(), queue->NumberChoice(),
                                queue->AddButton(), queue->CostBox(), queue->TimeBox(),
                                queue->QueueList(), queue->RemoveButton(), queue->MoveUpButton(),
                                queue->MoveDownButton(), queue->SetActiveButton(),
                                queue->SaveButton(), queue->LoadButton(), queue->StatusBox()}));
    EXPECT_EQ(KeyboardOrder(Panel()->PageArea()), std::vector<wxWindow*>{Panel()->Notebook()});
    // The status text is missing here because it has no message yet; it becomes a stop once it has
    // something to say.
    EXPECT_EQ(KeyboardOrder(Panel()),
              (std::vector<wxWindow*>{Panel()->PageArea(), Panel()->NotifyBox(),
                                      Panel()->BackButton(), Panel()->ExitButton()}));
    // A message is read after the pages it is about, before the buttons.
    Panel()->StatusText()->SetMessage("Could not read the stocks at 20:54.");
    EXPECT_EQ(
        KeyboardOrder(Panel()),
        (std::vector<wxWindow*>{Panel()->PageArea(), Panel()->StatusText(), Panel()->NotifyBox(),
                                Panel()->BackButton(), Panel()->ExitButton()}));
}

TEST_F(SectionKeyboardTest, QueueChoicesHaveMnemonicsOnTheirLabels) {
    std::vector<wxString> labels;
    for (wxWindow* child : Queue()->GetChildren())
        if (auto* text = wxDynamicCast(child, wxStaticText))
            if (text->GetLabel().Contains("&")) labels.push_back(text->GetLabel());
    // Each its own letter: "&Notify me" has N.
    EXPECT_EQ(labels, (std::vector<wxString>{"Resource &Type: ", "Le&vel: ", "&How many: "}));
}

TEST_F(SectionKeyboardTest, EveryButtonHasItsOwnMnemonic) {
    std::vector<wxButton*> buttons;
    for (wxWindow* parent : {static_cast<wxWindow*>(Panel()), static_cast<wxWindow*>(Queue())})
        for (wxWindow* child : parent->GetChildren())
            if (auto* button = wxDynamicCast(child, wxButton)) buttons.push_back(button);
    // Seven buttons on the queue page plus Back and Exit. Without this count the loop below would
    // pass even if it found no button.
    ASSERT_EQ(buttons.size(), 9u);
    std::set<wxChar> keys;
    for (wxButton* button : buttons) {
        SCOPED_TRACE(button->GetLabelText().utf8_string());
        const wxString label = button->GetLabel();
        const int amp = label.Find('&');
        ASSERT_NE(amp, wxNOT_FOUND);
        // An ampersand at the very end would mark no letter, and reading label[amp + 1] would go
        // past the text.
        ASSERT_LT(static_cast<size_t>(amp) + 1, label.length());
        // Compared in lower case because Alt combinations ignore case. insert reports false in
        // second when the letter is already in the set.
        EXPECT_TRUE(keys.insert(wxTolower(label[amp + 1])).second) << "used twice";
    }
}

TEST_F(SectionKeyboardTest, EscapeClosesTheWindowLikeItsCloseBox) {
    ASSERT_EQ(CommandFor(WXK_ESCAPE, false), wxID_CLOSE);
    // Becomes null when the frame is destroyed, so it can be tested afterwards, while frame_ would
    // dangle.
    wxWeakRef<wxFrame> section(frame_);
    wxCommandEvent escape(wxEVT_MENU, wxID_CLOSE);
    frame_->GetEventHandler()->ProcessEvent(escape);
    EXPECT_TRUE(mainWindow_->IsShown());
    // The main window is back at once, but the closed frame is deleted later from the event loop,
    // which has to run before the check.
    PumpEvents();
    EXPECT_FALSE(section);
}

TEST_F(SectionKeyboardTest, RealKeyEscapeInTheQueueEditorClosesTheWindow) {
    wxWeakRef<wxFrame> section(frame_);
    // Simulated keys go to the active window, so the frame is brought to the front first.
    frame_->Raise();
    // Page 1 is the queue editor. It has to be showing before its list can take the focus.
    Panel()->Notebook()->SetSelection(1);
    Queue()->QueueList()->SetFocus();
    PumpEvents();
    wxUIActionSimulator keys;
    keys.Char(WXK_ESCAPE);
    // The key travels through the system's input queue, so its effect is awaited. Closing destroys
    // the frame and its pages, so nothing after this may use frame_, Panel() or Queue().
    EXPECT_TRUE(WaitUntil([&] { return !section; }));
    EXPECT_TRUE(mainWindow_->IsShown());
}

TEST_F(SectionKeyboardTest, TheWindowOpensWithTheFocusOnTheTabStrip) {
    // The focus may arrive after the window is built, hence the wait. The overview text is checked
    // too, because it sits on the first page and could have taken the focus instead.
    EXPECT_TRUE(WaitUntil([&] { return HoldsWindowFocus(Panel()->Notebook()); }));
    EXPECT_FALSE(HoldsWindowFocus(Panel()->Overview()->OverviewText()));
}

TEST_F(SectionKeyboardTest, RealKeyCtrlPageTurnsThePagesFromAnywhereInTheWindow) {
    const struct {
        const char* where;
        int page;  ///< the page shown while the focus is there
        std::function<wxWindow*()> control;
    } starts[] = {
        {"tab strip", 0, [&] { return static_cast<wxWindow*>(Panel()->Notebook()); }},
        {"overview text", 0, [&] { return Panel()->Overview()->OverviewText(); }},
        {"queue list", 1, [&] { return static_cast<wxWindow*>(Queue()->QueueList()); }},
        {"status box", 1, [&] { return Queue()->StatusBox(); }},
        {"Exit button", 2, [&] { return Panel()->ExitButton(); }},
    };
    // Each start goes one page forward, so its page must not be the last one, or the wrap-round
    // would give 0 instead of page + 1.
    wxNotebook* notebook = Panel()->Notebook();
    const int pages = static_cast<int>(notebook->GetPageCount());
    frame_->Raise();
    wxUIActionSimulator keys;
    for (const auto& start : starts) {
        SCOPED_TRACE(start.where);
        // The page is turned before the focus is set, because a control on a hidden page cannot
        // take it.
        notebook->SetSelection(start.page);
        start.control()->SetFocus();
        // If the focus never arrives, the keys would start from somewhere else and prove nothing
        // about this control, so the test stops.
        ASSERT_TRUE(WaitUntil([&] { return HoldsWindowFocus(start.control()); }));
        keys.Char(WXK_PAGEDOWN, wxMOD_CONTROL);
        EXPECT_TRUE(WaitUntil([&] { return notebook->GetSelection() == start.page + 1; }));
        // Goes back to the starting page, with the focus already moved to the tab strip by the
        // first key.
        keys.Char(WXK_PAGEUP, wxMOD_CONTROL);
        EXPECT_TRUE(WaitUntil([&] { return notebook->GetSelection() == start.page; }));
        EXPECT_TRUE(HoldsWindowFocus(notebook)) << "the focus follows to the tab strip";
    }
    // From the first page back goes round to the last.
    notebook->SetSelection(0);
    notebook->SetFocus();
    keys.Char(WXK_PAGEUP, wxMOD_CONTROL);
    EXPECT_TRUE(WaitUntil([&] { return notebook->GetSelection() == pages - 1; }));
}

TEST_F(SectionKeyboardTest, RealKeyMnemonicsOfTheQueueChoicesMoveTheFocusToThem) {
    // The letters work only while the queue page is showing in the active window, so both are
    // arranged before the first key.
    frame_->Raise();
    Panel()->Notebook()->SetSelection(1);
    Panel()->Notebook()->SetFocus();
    PumpEvents();
    const struct {
        char key;
        wxChoice* choice;
    } mnemonics[] = {{'t', Queue()->TypeChoice()},
                     {'v', Queue()->LevelChoice()},
                     {'h', Queue()->NumberChoice()}};
    wxUIActionSimulator keys;
    for (const auto& m : mnemonics) {
        SCOPED_TRACE(m.choice->GetName().utf8_string());
        // The letter belongs to the label, which cannot take the focus; it passes to the choice
        // that follows.
        keys.Char(m.key, wxMOD_ALT);
        EXPECT_TRUE(WaitUntil([&] { return HoldsWindowFocus(m.choice); }));
    }
}

TEST_F(SectionKeyboardTest, CostAndTimeAreReadOnlyFieldsThatTabReaches) {
    // Disabled boxes would be just as uneditable, but Tab would skip them and a keyboard user
    // could not read the values.
    for (wxTextCtrl* box : {Queue()->CostBox(), Queue()->TimeBox()}) {
        SCOPED_TRACE(box->GetName().utf8_string());
        EXPECT_TRUE(box->IsEnabled());
        EXPECT_FALSE(box->IsEditable());
        EXPECT_TRUE(box->CanAcceptFocusFromKeyboard());
    }
}

TEST_F(SectionKeyboardTest, AfterEachBoxTheFocusIsOnWhatTheBoxIsAbout) {
    frame_->Raise();
    Panel()->Notebook()->SetSelection(1);
    PumpEvents();
    // The cases run in this order on one window and build on each other: the type chosen in the
    // second is still missing in the first. The controls are functions, so they are looked up when
    // the case runs. The last case answers the file dialog with a file that was never created.
    const struct {
        const char* box;
        std::function<wxButton*()> button;
        std::function<void()> before;
        std::function<wxWindow*()> focus;
    } cases[] = {
        {"no type chosen", [&] { return Queue()->AddButton(); }, [] {},
         [&] { return Queue()->TypeChoice(); }},
        {"no level chosen", [&] { return Queue()->AddButton(); },
         [&] { Choose(Queue()->TypeChoice(), "Woodcutter"); },
         [&] { return Queue()->LevelChoice(); }},
        {"no row selected", [&] { return Queue()->RemoveButton(); }, [] {},
         [&] { return static_cast<wxWindow*>(Queue()->QueueList()); }},
        {"empty queue set active", [&] { return Queue()->SetActiveButton(); }, [] {},
         [&] { return static_cast<wxWindow*>(Queue()->QueueList()); }},
        {"missing file", [&] { return Queue()->LoadButton(); },
         [&] { prompts_.fileAnswers.push_back("Queues/none.queue"); },
         [&] { return Queue()->LoadButton(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        c.before();
        // The focus is parked on a control that no case expects. Otherwise a case could pass on
        // the focus left by the one before, as two in a row end on the queue list.
        Panel()->BackButton()->SetFocus();
        // Counted before the press, so the check demands exactly one new box for each case.
        const size_t shown = prompts_.messages.size();
        Click(c.button());
        ASSERT_EQ(prompts_.messages.size(), shown + 1);
        EXPECT_TRUE(WaitUntil([&] { return HoldsWindowFocus(c.focus()); }));
    }
}

TEST_F(SectionKeyboardTest, TheQueueTableIsNamedWithNamedColumnHeaders) {
    wxDataViewListCtrl* list = Queue()->QueueList();
    EXPECT_EQ(AccessibleName(list), "Build queue");
    // The headers are read by index below, so a wrong count stops the test first.
    ASSERT_EQ(AccessibleColumnCount(list), 7);
    const char* headers[] = {"#", "How many", "Resource Type", "Level", "Fields", "Cost", "Time"};
    for (int column = 0; column < 7; ++column)
        EXPECT_EQ(AccessibleColumnHeader(list, column), headers[column]) << column;
}

TEST_F(SectionKeyboardTest, LabelsNameOnlyTheirOwnControlAndPlainTextsNameNone) {
    // A text that names a control other than its own misleads a screen reader.
    for (wxWindow* text : std::vector<wxWindow*>{Panel()->VillageHeader(), Panel()->ResourceLine(),
                                                 Panel()->StatusText(), Panel()->LastReadText()}) {
        SCOPED_TRACE(text->GetName().utf8_string());
        // A null control means that the text may name nothing at all. These four are plain
        // information, not labels.
        EXPECT_TRUE(LabelsNothingBut(text, nullptr));
    }
    for (wxWindow* parent : {static_cast<wxWindow*>(Panel()), static_cast<wxWindow*>(Queue()),
                             static_cast<wxWindow*>(Panel()->UpgradesPage()),
                             static_cast<wxWindow*>(Panel()->StocksPage())})
        for (wxWindow* child : parent->GetChildren()) {
            // Null for children that are not static texts, such as buttons and lists, which are
            // passed over.
            auto* label = wxDynamicCast(child, wxStaticText);
            if (!label) continue;
            SCOPED_TRACE(label->GetLabelText().utf8_string());
            // A label belongs to the control created right after it, which is its next sibling.
            // For a last child that sibling is null, and then the text has to name nothing.
            EXPECT_TRUE(LabelsNothingBut(label, label->GetNextSibling()));
        }
}

TEST_F(SectionKeyboardTest, CtrlQQuitsLikeExit) {
    ASSERT_EQ(CommandFor('Q', true), wxID_EXIT);
    EXPECT_EQ(CommandFor('Q', false), wxNOT_FOUND);  // Q alone is no key of the window
    // The key is already checked against the table above, so here the command it stands for is
    // sent to the frame, and the test watches for the main loop to end.
    EXPECT_TRUE(EndsTheMainLoop([this] {
        wxCommandEvent quit(wxEVT_MENU, wxID_EXIT);
        frame_->GetEventHandler()->ProcessEvent(quit);
    }));
}

}  // namespace
