// The section window at its default size: every page fits, nothing is clipped,
// the lists take the room a larger window gives, and the status line shows a
// long message whole.
#include <gtest/gtest.h>
#include <wx/dataview.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/utils.h>

#include <filesystem>

#include "gui/clipping_check.h"
#include "gui/gui_test_support.h"
#include "gui/section_test_support.h"
#include "gui/widget_inspection.h"
#include "session/session_model.h"
#include "ui/accessibility.h"
#include "ui/scrolled_area.h"
#include "ui/section/build_queue_panel.h"
#include "ui/section/section_panel.h"
#include "ui/section/section_window.h"
#include "ui/section/status_line.h"

namespace {

/// Every shown child of window (and theirs) lies inside its parent's client area
/// and got at least the size it asks for.
void ExpectNothingClipped(wxWindow* window) {
    const wxSize client = window->GetClientSize();
    // A notebook places its pages itself, below its tabs; their size is checked instead.
    const bool notebook = wxDynamicCast(window, wxNotebook) != nullptr;
    for (wxWindow* child : window->GetChildren()) {
        if (!child->IsShown() || child->IsTopLevel()) continue;
        SCOPED_TRACE(child->GetName().utf8_string());
        const wxRect rect = child->GetRect();
        if (notebook) {
            EXPECT_GE(rect.width, child->GetBestSize().x);
            EXPECT_GE(rect.height, child->GetBestSize().y);
            ExpectNothingClipped(child);
            continue;
        }
        EXPECT_GE(rect.x, 0);
        EXPECT_GE(rect.y, 0);
        EXPECT_LE(rect.GetRight(), client.x - 1);
        EXPECT_LE(rect.GetBottom(), client.y - 1);
        const wxSize least = child->GetEffectiveMinSize();
        EXPECT_GE(rect.width, least.x);
        EXPECT_GE(rect.height, least.y);
        // Notebook pages are laid out inside the notebook; look at their children too.
        ExpectNothingClipped(child);
    }
}

class SectionLayoutTest : public testing::TestWithParam<Section> {
protected:
    void SetUp() override { std::filesystem::create_directory("Queues"); }
    void TearDown() override { DestroyAllTopLevelWindows(); }

    SectionWindow* Open(Section section) {
        mainWindow_ = new wxFrame(nullptr, wxID_ANY, "Quorvel Bot - Build Options");
        Account account = SampleAccount();
        LogIn(model_, account);
        frame_ = new SectionWindow(ui_.Context(), mainWindow_, "Quorvel Bot - Resources", section,
                                   model_, wxDefaultPosition, wxSize(840, 520));
        frame_->Show(true);
        PumpEvents();
        return frame_;
    }

    ScopedWorkingDirectory dir_;
    RecordingPrompts prompts_;
    TestUi ui_{prompts_};
    SessionModel model_;
    wxFrame* mainWindow_ = nullptr;
    SectionWindow* frame_ = nullptr;
};

TEST_P(SectionLayoutTest, EveryPageFitsAtTheDefaultSize) {
    Open(GetParam());
    EXPECT_EQ(frame_->GetSize(), wxSize(840, 520));  // the content did not need more
    SectionPanel* panel = frame_->Panel();
    const wxSize best = panel->GetBestSize();
    EXPECT_LE(best.x, frame_->GetClientSize().x);
    EXPECT_LE(best.y, frame_->GetClientSize().y);
    wxNotebook* notebook = panel->Notebook();
    for (size_t page = 0; page < notebook->GetPageCount(); ++page) {
        SCOPED_TRACE(notebook->GetPageText(page).utf8_string());
        notebook->SetSelection(page);
        PumpEvents();
        wxWindow* shown = notebook->GetPage(page);
        EXPECT_LE(shown->GetBestSize().x, shown->GetSize().x);
        EXPECT_LE(shown->GetBestSize().y, shown->GetSize().y);
    }
    ExpectNothingClipped(panel);
}

INSTANTIATE_TEST_SUITE_P(SectionWindow, SectionLayoutTest,
                         testing::Values(Section::Resources, Section::Buildings, Section::Units));

TEST_F(SectionLayoutTest, TheQueueListGrowsWithTheWindow) {
    Open(Section::Resources);
    wxDataViewListCtrl* list = frame_->Panel()->QueuePage()->QueueList();
    frame_->Panel()->Notebook()->SetSelection(1);
    PumpEvents();
    const wxSize before = list->GetSize();
    frame_->SetSize(wxSize(1100, 760));
    // The toolkit hands the new size down to the page asynchronously.
    EXPECT_TRUE(WaitUntil([&] {
        return list->GetSize().x >= before.x + 200 && list->GetSize().y >= before.y + 200;
    }));
    ExpectNothingClipped(frame_->Panel());
}

TEST_F(SectionLayoutTest, TooSmallASizeGrowsToWhatTheContentNeeds) {
    mainWindow_ = new wxFrame(nullptr, wxID_ANY, "Quorvel Bot - Build Options");
    Account account = SampleAccount();
    LogIn(model_, account);
    frame_ = new SectionWindow(ui_.Context(), mainWindow_, "Quorvel Bot - Resources",
                               Section::Resources, model_, wxDefaultPosition, wxSize(300, 200));
    PumpEvents();
    const wxSize needed = frame_->Panel()->GetBestSize();
    EXPECT_GE(frame_->GetClientSize().x, needed.x);
    EXPECT_GE(frame_->GetClientSize().y, needed.y);
    ExpectNothingClipped(frame_->Panel());
}

TEST_F(SectionLayoutTest, ALongStatusShowsWholeOnItsLinesAndCanBeReadAgain) {
    Open(Section::Resources);
    SectionPanel* panel = frame_->Panel();
    StatusLine* status = panel->StatusText();
    EXPECT_FALSE(status->IsShown()) << "nothing to say: no line, no stop for Tab";
    const int pagesHeight = panel->PageArea()->GetSize().y;
    // Longer than two lines of the window, with a file name longer than one.
    const wxString message =
        "Could not keep the stocks' history: could not write "
        "/home/player/.local/share/quorvel-bot/History/"
        "a-folder-name-that-goes-on-and-on-without-a-single-place-to-break-it-at-all/"
        "village-42.csv (No space left on device). The stocks are still read every "
        "ten minutes; free some room on the disk and the history is kept again from "
        "the next reading on.";
    status->SetMessage(message);
    PumpEvents();
    EXPECT_TRUE(status->IsShown());
    EXPECT_EQ(status->GetValue(), message);
    EXPECT_FALSE(status->IsEditable());
    EXPECT_EQ(AccessibleName(status), message);
    EXPECT_TRUE(status->GetToolTipText().empty()) << "the whole text is shown, not a tip";
    // On its own lines, all inside the window, the text view scrolling nothing;
    // the pages give up the room and the window keeps its size.
    EXPECT_GE(status->GetSize().y, 3 * status->GetCharHeight());
    EXPECT_TRUE(wxRect(panel->GetClientSize()).Contains(status->GetRect()));
    std::vector<std::string> clipped;
    EXPECT_TRUE(WaitUntil([&] {
        clipped = ClippedControls(frame_);
        return clipped.empty();
    })) << clipped.front();
    EXPECT_EQ(frame_->GetSize(), wxSize(840, 520));
    EXPECT_LT(panel->PageArea()->GetSize().y, pagesHeight);
    // The player can go to it and select the text to copy it.
    EXPECT_TRUE(status->CanAcceptFocusFromKeyboard());
    frame_->Raise();
    status->SetFocus();
    EXPECT_TRUE(WaitUntil([&] { return HoldsWindowFocus(status); }));
    status->SelectAll();
    EXPECT_EQ(status->GetStringSelection(), message);
    // A short message takes one line; none hides the line and gives the pages their room.
    status->SetMessage("Logged in again at 21:40");
    EXPECT_TRUE(WaitUntil([&] { return status->GetSize().y < 2 * status->GetCharHeight(); }));
    EXPECT_EQ(AccessibleName(status), "Logged in again at 21:40");
    status->SetMessage(wxEmptyString);
    EXPECT_FALSE(status->IsShown());
    EXPECT_TRUE(WaitUntil([&] { return panel->PageArea()->GetSize().y == pagesHeight; }));
}

}  // namespace
