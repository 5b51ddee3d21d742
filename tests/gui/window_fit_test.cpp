// Every window and page against the local world, with nothing cut and nothing
// off the screen. ctest runs this once on the usual display and once more with
// large text (GDK_DPI_SCALE=1.5) on a 1024x600 screen.
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/notebook.h>

#include "app/main_frame.h"
#include "gui/clipping_check.h"
#include "gui/gui_test_support.h"
#include "gui/widget_inspection.h"
#include "support/game_world_process.h"
#include "ui/main/main_panel.h"
#include "ui/main/main_panel_ids.h"
#include "ui/section/tab_frame.h"
#include "ui/section/tab_panel.h"

namespace {

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
}

/// Lets the toolkit finish laying out, then reports whatever is cut or off the screen.
void ExpectWhole(wxWindow* window, const std::string& where) {
    SCOPED_TRACE(where);
    PumpEvents();
    // Text boxes measure their text when idle; the last report is the one that counts.
    std::vector<std::string> clipped;
    WaitUntil([&] {
        clipped = ClippedControls(window);
        return clipped.empty();
    }, 2000);
    EXPECT_TRUE(clipped.empty()) << "cut:" << Lines(clipped);
    const std::vector<std::string> off = WindowsOffScreen();
    EXPECT_TRUE(off.empty()) << "off the screen:" << Lines(off);
}

TabFrame* OpenSectionWindow() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* frame = dynamic_cast<TabFrame*>(window))
            if (!frame->IsBeingDeleted()) return frame;
    return nullptr;
}

void Click(MainPanel& panel, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    panel.GetEventHandler()->ProcessEvent(click);
}

/// Opens a section from the build options page, checks each of its pages and closes it.
void ExpectSectionWhole(MainPanel& panel, wxFrame* mainWindow, int button, const std::string& name) {
    const wxRect mainRect = mainWindow->GetScreenRect();
    Click(panel, button);
    TabFrame* section = OpenSectionWindow();
    ASSERT_NE(section, nullptr) << name;
    // Centred on the main window, unless the screen's edge pushed it aside.
    const wxRect screen = wxDisplay(0u).GetClientArea();
    const wxRect rect = section->GetScreenRect();
    const wxPoint centre(rect.x + rect.width / 2, rect.y + rect.height / 2);
    const wxPoint mainCentre(mainRect.x + mainRect.width / 2, mainRect.y + mainRect.height / 2);
    if (rect.x > screen.x && rect.GetRight() < screen.GetRight()) {
        EXPECT_NEAR(centre.x, mainCentre.x, 1) << name;
    }
    if (rect.y > screen.y && rect.GetBottom() < screen.GetBottom()) {
        EXPECT_NEAR(centre.y, mainCentre.y, 1) << name;
    }
    wxNotebook* notebook = section->Panel()->Notebook();
    for (size_t page = 0; page < notebook->GetPageCount(); ++page) {
        notebook->SetSelection(page);
        ExpectWhole(section, name + ", page " + notebook->GetPageText(page).utf8_string());
    }
    section->Close(true);
    PumpEvents();
}

}  // namespace

TEST(WindowFit, EveryWindowShowsItsTextWholeOnTheScreen) {
    ScopedWorkingDirectory dir;
    RecordingPrompts prompts;
    RecordingProgressFactory progress;
    GameWorldProcess world(GameWorldFile("small.json"), {"--frozen"});
    PrepareAutoLoginFolder(world.port());
    struct CloseAfter {
        ~CloseAfter() { DestroyAllTopLevelWindows(); }
    } closeAfter;

    // The logged-in window, first at the size the program asks for.
    auto* frame = new MainFrame("Quorvel Bot", wxDefaultPosition, wxSize(320, 320));
    MainPanel& panel = *frame->Panel();
    ASSERT_EQ(panel.CurrentPage(), VILLAGE_SELECTION_PAGE);
    ExpectWhole(frame, "village selection");

    ChooseRow(panel.VillageSelection().villageList, 0);
    PumpEvents();
    Click(panel, ID_SELECT_VILLAGE_BUTTON);
    ASSERT_EQ(panel.CurrentPage(), BUILD_OPTIONS_PAGE);
    ExpectWhole(frame, "build options");

    ExpectSectionWhole(panel, frame, ID_RESOURCES_BUTTON, "Resources");
    ExpectSectionWhole(panel, frame, ID_BUILDINGS_BUTTON, "Buildings");
    ExpectSectionWhole(panel, frame, ID_UNITS_BUTTON, "Units");

    Click(panel, ID_BACK_BUTTON);
    Click(panel, ID_LOGOUT_BUTTON);
    ASSERT_EQ(panel.CurrentPage(), LOGIN_PAGE);
    ExpectWhole(frame, "login");
}
