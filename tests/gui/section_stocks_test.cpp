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
#include "ui/accessibility.h"
#include "ui/section/section_panel.h"
#include "ui/section/section_window.h"
#include "ui/section/stocks_chart.h"
#include "ui/section/stocks_panel.h"

namespace {

class SectionStocksTest : public testing::Test {
protected:
    SectionStocksTest() {
        const UnixSeconds tenOClock = LocalMomentAt(WallClockNow(), 600);
        SetWallClockSource([tenOClock] { return tenOClock; });
    }
    ~SectionStocksTest() override {
        DestroyAllTopLevelWindows();
        SetWallClockSource({});
    }
    SectionPanel& Open(Section section) {
        mainWindow_ = new wxFrame(nullptr, wxID_ANY, "Quorvel Bot - Build Options");
        Account account = SampleAccount();
        frame_ = new SectionWindow(ui_.Context(), mainWindow_, "Quorvel Bot - Resources", section,
                                   account, wxDefaultPosition, wxSize(840, 520));
        return *frame_->Panel();
    }

    ScopedWorkingDirectory dir_;
    RecordingPrompts prompts_;
    TestUi ui_{prompts_};
    wxFrame* mainWindow_ = nullptr;
    SectionWindow* frame_ = nullptr;
};

/// The colours the chart draws on a bitmap of the given size.
std::set<unsigned long> ColoursDrawn(const StocksChart* chart, const wxSize& size) {
    wxBitmap bitmap(size);
    {
        wxMemoryDC dc(bitmap);
        chart->Draw(dc, size);
    }
    const wxImage image = bitmap.ConvertToImage();
    std::set<unsigned long> colours;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            colours.insert((static_cast<unsigned long>(image.GetRed(x, y)) << 16) |
                           (image.GetGreen(x, y) << 8) | image.GetBlue(x, y));
    return colours;
}

}  // namespace

TEST_F(SectionStocksTest, EverySectionEndsWithTheStocksPage) {
    SectionPanel& resources = Open(Section::Resources);
    ASSERT_NE(resources.StocksPage(), nullptr);
    wxNotebook* notebook = resources.Notebook();
    EXPECT_EQ(notebook->GetPageText(notebook->GetPageCount() - 1), "Stocks");
    DestroyAllTopLevelWindows();
    SectionPanel& buildings = Open(Section::Buildings);
    ASSERT_NE(buildings.StocksPage(), nullptr);
    EXPECT_EQ(buildings.Notebook()->GetPage(0), buildings.StocksPage());
}

TEST_F(SectionStocksTest, WordsBesideThePictureFollowEveryTick) {
    SectionPanel& panel = Open(Section::Resources);
    StocksPanel* page = panel.StocksPage();
    const Village before = panel.GetAccount().SelectedVillage();
    EXPECT_EQ(page->FactsText()->GetValue().utf8_string(), StoreForecastLines(before, 600));
    EXPECT_NE(AccessibleName(page->Chart()).Find("Stocks over the last and the next 24 hours"),
              wxNOT_FOUND);
    EXPECT_NE(AccessibleName(page->Chart()).Find("Wood: full in 0:34 (at 10:34)"), wxNOT_FOUND);

    wxTimerEvent tick(panel.Ticker());
    panel.GetEventHandler()->ProcessEvent(tick);
    const Village after = panel.GetAccount().SelectedVillage();
    EXPECT_NE(after.stocks[0].amount, before.stocks[0].amount);
    EXPECT_EQ(page->FactsText()->GetValue().utf8_string(), StoreForecastLines(after, 600));
}

TEST_F(SectionStocksTest, ThePictureIsDrawnInMoreThanTheBackground) {
    SectionPanel& panel = Open(Section::Resources);
    const StocksChart* chart = panel.StocksPage()->Chart();
    // Background, text and four stock colours, with their antialiased edges.
    EXPECT_GT(ColoursDrawn(chart, wxSize(400, 240)).size(), 6u);
    EXPECT_GT(ColoursDrawn(chart, wxSize(120, 60)).size(), 6u);
}
