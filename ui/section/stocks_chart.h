#pragma once
// The Stocks page's picture: the four stocks over the last day (from the
// history) and the next (the forecast, dashed), each store's capacity, where
// a store fills or empties, and a line for now.

#include <wx/window.h>

class wxDC;

#include <vector>

#include "game/records.h"
#include "session/stock_reading.h"

class StocksChart : public wxWindow {
public:
    explicit StocksChart(wxWindow* parent);

    /// Draws the village's stocks as they stand at `now`, with the readings before.
    void ShowStocks(const Village& village, const std::vector<StockReading>& history,
                    UnixSeconds now);

    /// Draws the picture on the device context, at the given size.
    void Draw(wxDC& dc, const wxSize& size) const;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    Village village_;
    std::vector<StockReading> history_;
    UnixSeconds now_ = 0;
};
