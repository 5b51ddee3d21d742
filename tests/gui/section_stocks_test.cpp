// The Stocks page of the Resources section: the chart and its words.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <set>

#include "base/clock.h"
#include "game/forecast_text.h"
#include "gui/gui_test_support.h"
#include "session/session_model.h"
#include "ui/accessibility.h"
#include "ui/section/section_panel.h"
#include "ui/section/section_window.h"
#include "ui/section/stocks_chart.h"
#include "ui/section/stocks_panel.h"

namespace {

// Holds the clock at ten o'clock so that every expected time in these tests is a fixed text. The
// windows are built over model_ and ui_, so the destructor body removes them while those members
// still exist.
class SectionStocksTest : public testing::Test {
protected:
    SectionStocksTest() {
        // The moment is worked out from the current clock before the source is replaced, then
        // captured by value, so each later call returns the same second. 600 is minutes after
        // local midnight: 600 / 60 = 10:00.
        const UnixSeconds tenOClock = LocalMomentAt(WallClockNow(), 600);
        SetWallClockSource([tenOClock] { return tenOClock; });
    }
    ~SectionStocksTest() override {
        // Members are destroyed only after this body ends, so windows that still refer to the
        // model or the prompts have to go first.
        DestroyAllTopLevelWindows();
        // The source is global to the process; left in place, the fixed time would leak into tests
        // that run later.
        SetWallClockSource({});
    }
    // Logs the model in before the window is built, so the panel has a village to show from the
    // start. The returned panel belongs to frame_. A second call overwrites both window pointers,
    // so destroy the earlier windows first.
    SectionPanel& Open(Section section) {
        mainWindow_ = new wxFrame(nullptr, wxID_ANY, "Quorvel Bot - Build Options");
        Account account = SampleAccount();
        LogIn(model_, account);
        frame_ = new SectionWindow(ui_.Context(), mainWindow_, "Quorvel Bot - Resources", section,
                                   model_, wxDefaultPosition, wxSize(840, 520));
        return *frame_->Panel();
    }

    ScopedWorkingDirectory dir_;
    RecordingPrompts prompts_;
    // Takes a reference to prompts_, so it must stay declared after it.
    TestUi ui_{prompts_};
    SessionModel model_;
    wxFrame* mainWindow_ = nullptr;
    SectionWindow* frame_ = nullptr;
};

/// The colours the chart draws on a bitmap of the given size.
std::set<unsigned long> ColoursDrawn(const StocksChart* chart, const wxSize& size) {
    wxBitmap bitmap(size);
    {
        // The inner scope ends the DC before the bitmap is converted; a bitmap still selected into
        // a DC must not be read.
        wxMemoryDC dc(bitmap);
        chart->Draw(dc, size);
    }
    const wxImage image = bitmap.ConvertToImage();
    std::set<unsigned long> colours;
    // Packs each pixel as 0xRRGGBB, so one number stands for one colour: red 255, green 128, blue
    // 0 becomes 0xFF8000.
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            colours.insert((static_cast<unsigned long>(image.GetRed(x, y)) << 16) |
                           (image.GetGreen(x, y) << 8) | image.GetBlue(x, y));
    return colours;
}

}  // namespace

TEST_F(SectionStocksTest, EverySectionHasTheStocksPageBeforeTheVillagesPage) {
    SectionPanel& resources = Open(Section::Resources);
    ASSERT_NE(resources.StocksPage(), nullptr);
    wxNotebook* notebook = resources.Notebook();
    EXPECT_EQ(notebook->GetPageText(notebook->GetPageCount() - 2), "Stocks");
    EXPECT_EQ(notebook->GetPageText(notebook->GetPageCount() - 1), "Villages");
    // From here on `resources` and `notebook` dangle; only the panel opened next may be used.
    DestroyAllTopLevelWindows();
    SectionPanel& buildings = Open(Section::Buildings);
    ASSERT_NE(buildings.StocksPage(), nullptr);
    EXPECT_EQ(buildings.Notebook()->GetPage(0), buildings.StocksPage());
}

TEST_F(SectionStocksTest, WordsBesideThePictureFollowEveryTick) {
    SectionPanel& panel = Open(Section::Resources);
    StocksPanel* page = panel.StocksPage();
    // A copy, because the tick below changes the village the panel shows.
    const Village before = panel.ShownVillage();
    EXPECT_EQ(page->FactsText()->GetValue().utf8_string(), StoreForecastLines(before, 600));
    EXPECT_NE(AccessibleName(page->Chart()).Find("Stocks over the last and the next 24 hours"),
              wxNOT_FOUND);
    // The expected time follows from the fixed clock: 10:00 plus 34 minutes is 10:34.
    EXPECT_NE(AccessibleName(page->Chart()).Find("Wood: full in 34 min (at 10:34)"), wxNOT_FOUND);

    // The tick is handed straight to the handler, so the test neither waits for the timer nor
    // depends on its interval.
    wxTimerEvent tick(panel.Ticker());
    panel.GetEventHandler()->ProcessEvent(tick);
    const Village after = panel.ShownVillage();
    EXPECT_NE(after.stocks[0].amount, before.stocks[0].amount);
    EXPECT_EQ(page->FactsText()->GetValue().utf8_string(), StoreForecastLines(after, 600));
}

TEST_F(SectionStocksTest, ThePictureIsDrawnInMoreThanTheBackground) {
    SectionPanel& panel = Open(Section::Resources);
    const StocksChart* chart = panel.StocksPage()->Chart();
    // Background, text and four stock colours, with their antialiased edges.
    EXPECT_GT(ColoursDrawn(chart, wxSize(400, 240)).size(), 6u);
    // A small picture must still get past the same six colours, so the drawing may not collapse
    // when space is short.
    EXPECT_GT(ColoursDrawn(chart, wxSize(120, 60)).size(), 6u);
}

TEST_F(SectionStocksTest, TheCrosshairTakesTheFocusAndArrowKeysMoveItsWords) {
    SectionPanel& panel = Open(Section::Resources);
    StocksPanel* page = panel.StocksPage();
    StocksChart* chart = page->Chart();
    EXPECT_TRUE(chart->AcceptsFocusFromKeyboard());
    const Village village = panel.ShownVillage();
    // At first the crosshair stands at now: the amounts the page read.
    const auto readout = [&] { return page->ReadoutText()->GetValue().utf8_string(); };
    EXPECT_EQ(chart->CursorMinutes(), 0);
    ASSERT_EQ(readout().substr(0, 12), "Now (10:00):");
    EXPECT_NE(readout().find(village.stocks[0].name + " " + village.stocks[0].amount),
              std::string::npos);
    // Each step starts where the one before ended. Arrows move 30 minutes, or 360 with Shift, so 0
    // goes to 30 and then 390; Page Down adds 360 to -1440, giving -1080. Reordering the rows
    // changes the expected minutes.
    const struct {
        int key;
        bool shift;
        int64_t minutes;
        const char* starts;
    } steps[] = {
        {WXK_RIGHT, false, 30, "In 30 min (10:30):"},
        {WXK_RIGHT, true, 390, "In 6 h 30 min (16:30):"},
        {WXK_END, false, 1440, "In 1 d (10:00 tomorrow):"},
        {WXK_RIGHT, false, 1440, "In 1 d (10:00 tomorrow):"},  // the edge holds
        {WXK_HOME, false, -1440, "1 d ago (10:00 yesterday):"},
        {WXK_PAGEDOWN, false, -1080, "18 h ago (16:00 yesterday):"},
        {WXK_LEFT, false, -1110, "18 h 30 min ago (15:30 yesterday):"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.starts);
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = step.key;
        key.SetShiftDown(step.shift);
        key.SetEventObject(chart);
        chart->GetEventHandler()->ProcessEvent(key);
        EXPECT_EQ(chart->CursorMinutes(), step.minutes);
        // Only the beginning is compared, since the amounts follow the time in the same text.
        EXPECT_EQ(readout().substr(0, std::string(step.starts).size()), step.starts);
        // Screen readers hear the same words, from the box and from the picture.
        EXPECT_EQ(AccessibleName(page->ReadoutText()).utf8_string(), readout());
        EXPECT_NE(AccessibleName(chart).Find(wxString::FromUTF8(readout())), wxNOT_FOUND);
    }
    // A day back no reading was taken yet: the words say so.
    EXPECT_NE(readout().find("not read then"), std::string::npos);
    // The mouse moves it too: the middle of the plot is about now.
    const wxSize size = chart->GetClientSize();
    ColoursDrawn(chart, size);  // laid out as a paint would
    wxMouseEvent move(wxEVT_MOTION);
    // 20 pixels from the right edge lies near the end of the 1440 minutes ahead. The exact minute
    // depends on the plot's width, so the check accepts anything beyond 1200.
    move.SetPosition(wxPoint(size.x - 20, size.y / 2));
    chart->GetEventHandler()->ProcessEvent(move);
    EXPECT_GT(chart->CursorMinutes(), 1200);
}
