#include "ui/section/overview_page.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "base/clock.h"
#include "game/forecast_text.h"
#include "ui/accessibility.h"
#include "ui/display_text.h"
#include "ui/section/section_fonts.h"

namespace {
/// The lines with a tab after each line feed, as the summary indents its lines.
std::string Indented(const std::string& lines) {
    std::string text;
    for (char c : lines) {
        text += c;
        if (c == '\n') text += '\t';
    }
    return text;
}

/// The size the box needs to show the text without scrolling, and at least its
/// designed size; a tab counts as the eight spaces it reaches at a line's start.
wxSize SizeForText(wxTextCtrl* box, const wxString& text, const wxSize& designed) {
    int width = 0;
    int height = 0;
    for (wxString line : wxSplit(text, '\n', '\0')) {
        line.Replace("\t", "        ");
        const wxSize extent = box->GetTextExtent(line.empty() ? wxString("Xy") : line);
        width = std::max(width, extent.x);
        height += extent.y;
    }
    // The frame and the text view's own margins around the text.
    const wxSize margins(24, 16);
    return wxSize(std::max(designed.x, width + margins.x),
                  std::max(designed.y, height + margins.y));
}

/// Shows the text and lets the box grow so that all of it shows.
void ShowWhole(wxTextCtrl* box, const wxString& text, const wxSize& designed) {
    if (box->GetValue() != text) box->ChangeValue(text);
    const wxSize needed = SizeForText(box, text, designed);
    if (box->GetMinSize() == needed) return;
    box->SetMinSize(needed);
    box->InvalidateBestSize();  // the notebook and the window measure their pages again
    for (wxWindow* window = box->GetParent(); window && !window->IsTopLevel();
         window = window->GetParent())
        window->Layout();
}

const wxSize OverviewSize(450, 300);
const wxSize SummarySize(250, 125);
const wxSize StoresSize(250, 95);
}  // namespace

OverviewPage::OverviewPage(wxWindow* parent, const Village& village, Section section)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "panel") {
    mainSizer_ = new wxBoxSizer(wxVERTICAL);
    SetSizer(mainSizer_, true);
    mainSizer_->Layout();
    if (section == Section::Resources) BuildContent(village);
}

void OverviewPage::BuildContent(const Village& village) {
    Show(false);
    contentSizer_ = new wxBoxSizer(wxVERTICAL);
    rowSizer_ = new wxBoxSizer(wxHORIZONTAL);
    const wxFont font = BoldFont(8);

    overviewText_ = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, OverviewSize,
                                   wxTE_CENTRE | wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator,
                                   "Field overview");
    overviewText_->SetFont(font);
    ShowWhole(overviewText_, ToDisplay(village.FieldOverviewText()), OverviewSize);
    summaryText_ =
        new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, SummarySize,
                       wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "Production summary");
    summaryText_->SetFont(font);
    ShowWhole(summaryText_, ToDisplay(village.ProductionSummaryText()), SummarySize);

    // The store forecast sits under the summary, in the room the overview leaves.
    storesText_ = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, StoresSize,
                                 wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "Stores");
    storesText_->SetFont(font);
    // The texts explain themselves on screen; a screen reader hears their names.
    for (wxTextCtrl* text : {overviewText_, summaryText_, storesText_})
        SetAccessibleName(text, text->GetName());
    auto* rightColumn = new wxBoxSizer(wxVERTICAL);
    rightColumn->Add(summaryText_, 0, wxALL, 10);
    rightColumn->Add(storesText_, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);

    rowSizer_->Add(overviewText_, 0, wxALL, 10);
    rowSizer_->Add(rightColumn, 0, wxALL, 0);
    contentSizer_->Add(rowSizer_, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 0);
    mainSizer_->Add(contentSizer_, 1, wxALL | wxEXPAND, 0);
    mainSizer_->Show(contentSizer_, true, true);
    mainSizer_->Layout();
    Show(true);
    // GTK leaves the caret after the initial value; the header belongs in view.
    overviewText_->SetInsertionPoint(0);
    summaryText_->SetInsertionPoint(0);
    ShowStores(village, MinuteOfDayNow());
}

void OverviewPage::ShowStores(const Village& village, int minuteOfDay) {
    if (!storesText_) return;
    const std::string lines = StoreForecastLines(village, minuteOfDay);
    const wxString text = ToDisplay(lines.empty() ? "Stores:" : "Stores:\n\t" + Indented(lines));
    ShowWhole(storesText_, text, StoresSize);
}
