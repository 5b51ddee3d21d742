// Every window and page against the local world, with nothing cut and nothing
// off the screen, and the section window walked with the Tab key. ctest runs
// this once on the usual display and once more with large text
// (GDK_DPI_SCALE=1.5) on a 1024x600 screen.
#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "app/main_frame.h"
#include "gui/clipping_check.h"
#include "gui/gui_test_support.h"
#include "gui/widget_inspection.h"
#include "session/config_reader.h"
#include "support/game_world_process.h"
#include "ui/main/main_panel.h"
#include "ui/scrolled_area.h"
#include "ui/section/section_panel.h"
#include "ui/section/section_window.h"
#include "ui/section/status_line.h"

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
    });
    EXPECT_TRUE(clipped.empty()) << "cut:" << Lines(clipped);
    const std::vector<std::string> off = WindowsOffScreen();
    EXPECT_TRUE(off.empty()) << "off the screen:" << Lines(off);
}

SectionWindow* OpenSectionWindow() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* frame = dynamic_cast<SectionWindow*>(window))
            if (!frame->IsBeingDeleted()) return frame;
    return nullptr;
}

/// The part of the control the focus has to show in the view: of a notebook
/// its tab strip; of a control that fills the view (less a scroll step) or is
/// larger, its top left corner.
wxRect FocusShown(wxWindow* control, const wxRect& view, int step) {
    wxRect shown = control->GetScreenRect();
    if (auto* notebook = wxDynamicCast(control, wxNotebook))
        if (wxWindow* page = notebook->GetCurrentPage())
            shown.height = page->GetScreenPosition().y - shown.y;
    if (shown.width + step > view.width) shown.width = 1;
    if (shown.height + step > view.height) shown.height = 1;
    return shown;
}

/// The control of the window that holds its keyboard focus, or nullptr.
wxWindow* FocusedControl(wxWindow* window) {
    for (wxWindow* child : window->GetChildren())
        if (wxWindow* focus = FocusedControl(child)) return focus;
    return HoldsWindowFocus(window) ? window : nullptr;
}

/// The part of the window on the screen that shows its children.
wxRect ShownRect(wxWindow* window) {
    return wxRect(window->GetScreenPosition(), window->GetClientSize());
}

/// A message too long for one line, with a word too long for one line.
const char* const LongStatus =
    "Could not read the stocks at 20:54: Could not connect to the game server at "
    "game.example.org:8080 after three attempts, each of them refused by the other side. "
    "The next attempt follows in five minutes; the stocks shown are the last read. "
    "/home/player/.local/share/quorvel-bot/History/a-very-long-file-name-without-any-break.csv";

/// Tabs from the tab strip through every control of the page shown and back
/// to the tab strip: at each stop the village name and the focused control
/// lie on the screen, the control in the view of the page area when it is in
/// it, and nothing is cut.
void ExpectTabWalkInView(SectionWindow* section, const std::string& where) {
    SCOPED_TRACE(where);
    SectionPanel* panel = section->Panel();
    wxNotebook* notebook = panel->Notebook();
    const wxRect screen = wxDisplay(0u).GetClientArea();
    section->Raise();
    notebook->SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return HoldsWindowFocus(notebook); }));
    int step = 0;
    panel->PageArea()->GetScrollPixelsPerUnit(nullptr, &step);
    wxUIActionSimulator keys;
    std::set<wxWindow*> visited;
    for (int press = 0; press < 60; ++press) {
        wxWindow* focus = FocusedControl(section);
        ASSERT_NE(focus, nullptr);
        SCOPED_TRACE("focus on " + focus->GetName().utf8_string());
        const wxRect header = panel->VillageHeader()->GetScreenRect();
        EXPECT_TRUE(screen.Contains(header) && ShownRect(panel).Contains(header));
        const bool inPages = focus != panel->PageArea() && panel->PageArea()->IsDescendant(focus);
        const wxRect view = inPages ? ShownRect(panel->PageArea()) : ShownRect(panel);
        // The area scrolls once the toolkit has placed the focused control.
        EXPECT_TRUE(WaitUntil([&] {
            const wxRect shown = FocusShown(focus, view, step);
            return view.Contains(shown) && screen.Contains(shown);
        }));
        ExpectWhole(section, "at this stop");
        if (!visited.insert(focus).second) break;
        keys.Char(WXK_TAB);
        WaitUntil([&] { return FocusedControl(section) != focus; });
    }
    EXPECT_EQ(FocusedControl(section), notebook) << "Tab came back to the tab strip";
    EXPECT_TRUE(visited.count(panel->StatusText()));
    EXPECT_TRUE(visited.count(panel->ExitButton()));
}

/// Opens a section from the build options page, checks each of its pages and closes it.
void ExpectSectionWhole(wxButton* button, wxFrame* mainWindow, const std::string& name) {
    const wxRect mainRect = mainWindow->GetScreenRect();
    ClickButton(button);
    SectionWindow* section = OpenSectionWindow();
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
    section->Panel()->StatusText()->SetMessage(LongStatus);
    wxNotebook* notebook = section->Panel()->Notebook();
    for (size_t page = 0; page < notebook->GetPageCount(); ++page) {
        notebook->SetSelection(page);
        const std::string where = name + ", page " + notebook->GetPageText(page).utf8_string();
        ExpectWhole(section, where);
        ExpectTabWalkInView(section, where);
    }
    section->Close(true);
    PumpEvents();
}

}  // namespace

// The check itself: what it names, and what is cut by design.
TEST(ClippingCheck, NamesEveryCutControlAndSparesTheOnesThatEndInAnEllipsis) {
    struct CloseAfter {
        ~CloseAfter() { DestroyAllTopLevelWindows(); }
    } closeAfter;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Cut");
    frame->SetClientSize(600, 400);
    new wxButton(frame, wxID_ANY, "Remove", wxPoint(0, 0), wxSize(40, 30), 0, wxDefaultValidator,
                 "Remove");
    new wxStaticText(frame, wxID_ANY, "A village with a long name", wxPoint(0, 40), wxSize(30, -1),
                     wxST_ELLIPSIZE_END | wxST_NO_AUTORESIZE, "Village");
    new wxTextCtrl(frame, wxID_ANY, "1\n2\n3\n4\n5\n6\n7\n8\n9", wxPoint(0, 80), wxSize(100, 40),
                   wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "Stores");
    auto* list = new wxDataViewListCtrl(frame, wxID_ANY, wxPoint(200, 0), wxSize(300, 200));
    list->SetName("Queue");
    list->AppendTextColumn("Cost", wxDATAVIEW_CELL_INERT, 20);
    list->AppendTextColumn("Time", wxDATAVIEW_CELL_INERT);  // the last column fills the list
    list->GetColumn(1)->GetRenderer()->EnableEllipsize(wxELLIPSIZE_END);
    wxVector<wxVariant> row(2, wxVariant("100 200 300 400"));
    list->AppendItem(row);
    frame->Show();
    // The text box measures its lines when idle.
    WaitUntil([&] { return ClippedControls(frame).size() >= 4; });
    const std::vector<std::string> clipped = ClippedControls(frame);
    const std::string all = Lines(clipped);
    EXPECT_NE(all.find("Remove (wxButton)"), std::string::npos) << all;
    EXPECT_NE(all.find("Stores (wxTextCtrl): its text needs scrolling"), std::string::npos) << all;
    EXPECT_NE(all.find("column \"Cost\": cuts its cells without"), std::string::npos) << all;
    EXPECT_NE(all.find("column \"Cost\": needs"), std::string::npos) << all;
    EXPECT_EQ(all.find("Village"), std::string::npos) << all;
}

// Presses real keys, so it runs alone on the shared display.
TEST(WindowFit, RealKeyTabsFindEveryWindowWholeOnTheScreen) {
    ScopedWorkingDirectory dir;
    RecordingPrompts prompts;
    RecordingProgressFactory progress;
    TestUi ui{prompts, progress};
    GameWorldProcess world(GameWorldFile("small.json"), {"--frozen"});
    PrepareAutoLoginFolder(world.port());
    struct CloseAfter {
        ~CloseAfter() { DestroyAllTopLevelWindows(); }
    } closeAfter;

    // Under the large-text run, make sure the toolkit took the scale.
    if (const char* scale = std::getenv("GDK_DPI_SCALE")) {
        EXPECT_NEAR(gdk_screen_get_resolution(gdk_screen_get_default()), 96.0 * std::atof(scale),
                    1.0);
    }

    // The logged-in window, first at the size the program asks for.
    auto* frame = new MainFrame(ui.Context(), "Quorvel Bot", wxDefaultPosition, wxSize(320, 320),
                                ReadConfig());
    MainPanel& panel = *frame->Panel();
    ASSERT_EQ(panel.CurrentPage(), VILLAGE_SELECTION_PAGE);
    ExpectWhole(frame, "village selection");

    ChooseRow(panel.VillageSelection().Villages(), 0);
    PumpEvents();
    ClickButton(panel.VillageSelection().SelectVillageButton());
    ASSERT_EQ(panel.CurrentPage(), BUILD_OPTIONS_PAGE);
    ExpectWhole(frame, "build options");

    ExpectSectionWhole(panel.BuildOptions().ResourcesButton(), frame, "Resources");
    ExpectSectionWhole(panel.BuildOptions().BuildingsButton(), frame, "Buildings");
    ExpectSectionWhole(panel.BuildOptions().UnitsButton(), frame, "Units");

    ClickButton(panel.BuildOptions().BackButton());
    ClickButton(panel.VillageSelection().LogoutButton());
    ASSERT_EQ(panel.CurrentPage(), LOGIN_PAGE);
    ExpectWhole(frame, "login");
}
