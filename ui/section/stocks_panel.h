#pragma once

#include <wx/panel.h>

#include <string>
#include <vector>

#include "game/records.h"
#include "session/stock_reading.h"

class StocksChart;
class wxTextCtrl;

/// The "Stocks" page of the Resources section: the chart and, for screen
/// readers and anyone who prefers words, when each store runs full or empty
/// and what the chart's crosshair reads.
class StocksPanel : public wxPanel {
public:
    explicit StocksPanel(wxWindow* parent);

    /// Shows the village's stocks at `now` and its readings of the last day.
    void ShowStocks(const Village& village, const std::vector<StockReading>& history,
                    UnixSeconds now, int minuteOfDay);

    StocksChart* Chart() const { return chart_; }
    wxTextCtrl* FactsText() const { return factsText_; }
    wxTextCtrl* ReadoutText() const { return readoutText_; }

private:
    /// The crosshair moved or the stocks changed: the words follow.
    void ShowReadout();

    StocksChart* chart_ = nullptr;
    wxTextCtrl* factsText_ = nullptr;
    wxTextCtrl* readoutText_ = nullptr;
    std::string facts_;
};
