#include "ui/section/stocks_panel.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "game/forecast_text.h"
#include "ui/accessibility.h"
#include "ui/display_text.h"
#include "ui/section/stocks_chart.h"

StocksPanel::StocksPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "Stocks") {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    chart_ = new StocksChart(this);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* label = new wxStaticText(this, wxID_ANY, "Stores:");
    factsText_ = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(230, -1),
                                wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "Stores");
    RelateLabel(label, factsText_);
    column->Add(label, 0, wxBOTTOM, 6);
    column->Add(factsText_, 1, wxEXPAND);
    row->Add(chart_, 1, wxEXPAND | wxALL, 6);
    row->Add(column, 0, wxEXPAND | wxTOP | wxBOTTOM | wxRIGHT, 6);
    SetSizer(row);
}

void StocksPanel::ShowStocks(const Village& village, const std::vector<StockReading>& history,
                             UnixSeconds now, int minuteOfDay) {
    chart_->ShowStocks(village, history, now);
    const std::string facts = StoreForecastLines(village, minuteOfDay);
    if (factsText_->GetValue() != ToDisplay(facts)) factsText_->ChangeValue(ToDisplay(facts));
    // The picture's own name tells a screen reader the same facts.
    SetAccessibleName(chart_, ToDisplay("Stocks over the last and the next 24 hours. " + facts));
}
