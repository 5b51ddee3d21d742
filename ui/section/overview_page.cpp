/*
 * Lays out three read-only texts for a village: the field overview on the left, the production
 * summary and the store forecast stacked on its right. The constructor builds them for the
 * Resources section alone; in other sections the text pointers stay null, and the two refresh
 * methods return without doing anything. After that, ShowFields and ShowStores replace the text of
 * existing controls, so the page is not rebuilt when a field or a stock changes.
 */
#include "ui/section/overview_page.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "base/clock.h"
#include "game/forecast_text.h"
#include "ui/accessibility.h"
#include "ui/display_text.h"
#include "ui/gettext.h"
#include "ui/section/section_fonts.h"
#include "ui/section/whole_text.h"

namespace {
// Each size serves twice: as the control's initial size and as the size handed to ShowWholeText
// whenever its text is set.
const wxSize OverviewSize(450, 300);
const wxSize SummarySize(250, 125);
const wxSize StoresSize(250, 95);
}  // namespace

OverviewPage::OverviewPage(wxWindow* parent, const Village& village, Section section)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "panel") {
    mainSizer_ = new wxBoxSizer(wxVERTICAL);
    // The panel owns the sizer from here on, and as parent it also owns the text controls, so the
    // raw pointers are never deleted here.
    SetSizer(mainSizer_, true);
    mainSizer_->Layout();
    if (section == Section::Resources) BuildContent(village);
}

void OverviewPage::BuildContent(const Village& village) {
    // Hidden until the layout is done, so the half-built page does not show.
    Show(false);
    contentSizer_ = new wxBoxSizer(wxVERTICAL);
    rowSizer_ = new wxBoxSizer(wxHORIZONTAL);
    const wxFont font = BoldFont(8);

    overviewText_ = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, OverviewSize,
                                   wxTE_CENTRE | wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator,
                                   "Field overview");
    overviewText_->SetFont(font);
    ShowWholeText(overviewText_, ToDisplay(village.FieldOverviewText()), OverviewSize);
    summaryText_ =
        new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, SummarySize,
                       wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "Production summary");
    summaryText_->SetFont(font);
    ShowWholeText(summaryText_, ToDisplay(village.ProductionSummaryText()), SummarySize);

    // The store forecast sits under the summary, in the room the overview leaves.
    storesText_ = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, StoresSize,
                                 wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "Stores");
    storesText_->SetFont(font);
    // The texts explain themselves on screen; a screen reader hears their names.
    SetAccessibleName(overviewText_, _("Field overview"));
    SetAccessibleName(summaryText_, _("Production summary"));
    SetAccessibleName(storesText_, _("Stores"));
    auto* rightColumn = new wxBoxSizer(wxVERTICAL);
    rightColumn->Add(summaryText_, 0, wxALL, 10);
    // No top border: the summary's bottom border already leaves 10 pixels between the two, and
    // wxALL would make it 20.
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
    // Comes last because it fills storesText_, which has been empty since it was created.
    ShowStores(village, MinuteOfDayNow());
}

void OverviewPage::ShowFields(const Village& village) {
    if (!overviewText_) return;
    // Setting the text anew can move the caret, so its position is kept and put back; a reader
    // part way down does not lose the place.
    const long at = overviewText_->GetInsertionPoint();
    ShowWholeText(overviewText_, ToDisplay(village.FieldOverviewText()), OverviewSize);
    overviewText_->SetInsertionPoint(at);
}

void OverviewPage::ShowStores(const Village& village, int minuteOfDay) {
    if (!storesText_) return;
    const std::string lines = StoreForecastLines(village, minuteOfDay);
    // Not indented like the summary: with their durations the lines would outgrow the room
    // beside the overview.
    const wxString heading = _("Stores:");
    // Without forecast lines the heading stands alone, with no line break after it.
    const wxString text = lines.empty() ? heading : heading + "\n" + ToDisplay(lines);
    ShowWholeText(storesText_, text, StoresSize);
}
