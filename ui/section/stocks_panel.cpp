/*
 * Puts the stocks chart beside two read-only boxes and keeps picture and words in step. ShowStocks
 * fills the box of store forecasts and hands the same village to the chart. The chart's listener
 * then leads to ShowReadout, which also runs whenever the crosshair moves and renews the second
 * box and the names that screen readers announce.
 */
#include "ui/section/stocks_panel.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "game/forecast_text.h"
#include "ui/accessibility.h"
#include "ui/display_text.h"
#include "ui/gettext.h"
#include "ui/section/stocks_chart.h"
#include "ui/section/whole_text.h"

namespace {
/// The least a box of words takes; it grows with its text, which never scrolls.
const wxSize WordsSize(230, 60);

/// A read-only box of words beside the chart, under its label.
wxTextCtrl* WordsBox(wxWindow* parent, wxSizer* column, const wxString& label,
                     const wxString& name) {
    // The label is created just before its box, so it comes directly ahead of it in the window
    // order.
    auto* text = new wxStaticText(parent, wxID_ANY, label);
    auto* box =
        new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, WordsSize,
                       wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP, wxDefaultValidator, name);
    RelateLabel(text, box);
    column->Add(text, 0, wxBOTTOM, 6);
    column->Add(box, 0, wxEXPAND | wxBOTTOM, 6);
    return box;
}
}  // namespace

StocksPanel::StocksPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "Stocks") {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    chart_ = new StocksChart(this);
    auto* column = new wxBoxSizer(wxVERTICAL);
    factsText_ = WordsBox(this, column, _("Stores:"), "Stores");
    readoutText_ = WordsBox(this, column, _("At the crosshair:"), "At the crosshair");
    row->Add(chart_, 1, wxEXPAND | wxALL, 6);
    row->Add(column, 0, wxEXPAND | wxTOP | wxRIGHT, 6);
    SetSizer(row);
    // Set last, because ShowReadout writes to readoutText_ and names chart_, so both must exist by
    // then.
    chart_->SetReadoutListener([this] { ShowReadout(); });
}

void StocksPanel::ShowStocks(const Village& village, const std::vector<StockReading>& history,
                             UnixSeconds now, int minuteOfDay) {
    // facts_ must be renewed before the chart gets its stocks: the chart's listener calls
    // ShowReadout, which puts facts_ into the chart's name and would otherwise announce the
    // previous forecast.
    facts_ = StoreForecastLines(village, minuteOfDay);
    ShowWholeText(factsText_, ToDisplay(facts_), WordsSize);
    chart_->ShowStocks(village, history, now);
}

void StocksPanel::ShowReadout() {
    const wxString readout = ToDisplay(chart_->ReadoutText());
    ShowWholeText(readoutText_, readout, WordsSize);
    SetAccessibleName(readoutText_, readout);
    // The picture's own name tells a screen reader the same, and how to move the crosshair.
    SetAccessibleName(chart_, _("Stocks over the last and the next 24 hours; the arrow keys "
                                "move the crosshair.") +
                                  " " + readout + "\n" + ToDisplay(facts_));
}
