#pragma once
// The Stocks page's picture: the four stocks over the last day (from the
// history, solid) and the next (the forecast, dashed), each distinct capacity
// (dotted, labelled once), where a store fills or empties, an amount axis, a
// time axis with now, a legend, and a crosshair that the mouse or the arrow
// keys move and whose amounts are read out in words.

#include <wx/window.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/records.h"
#include "session/stock_reading.h"

class wxDC;

class StocksChart : public wxWindow {
public:
    explicit StocksChart(wxWindow* parent);

    /// Draws the village's stocks as they stand at `now`, with the readings before.
    void ShowStocks(const Village& village, const std::vector<StockReading>& history,
                    UnixSeconds now);

    /// Draws the picture on the device context, at the given size.
    void Draw(wxDC& dc, const wxSize& size) const;
    /// The texts of the last drawing, in the order drawn: title, legend, axes, labels.
    const std::vector<wxString>& DrawnTexts() const { return drawnTexts_; }

    /// Where the crosshair stands, in minutes from now (-1440 to 1440).
    int64_t CursorMinutes() const { return cursor_; }
    /// Moves the crosshair, held inside the day before and after now.
    void MoveCursorTo(int64_t minutes);
    /// The amounts at the crosshair in words, "Now (10:00): Wood 620, ...".
    std::string ReadoutText() const;
    /// Runs after each change of the readout (the crosshair moved, or new stocks).
    void SetReadoutListener(std::function<void()> listener) { readoutListener_ = listener; }

    // Keyboard users reach the crosshair too.
    bool AcceptsFocus() const override { return true; }
    bool AcceptsFocusFromKeyboard() const override { return true; }

    /// Where the plot lies in the window, minutes and amounts to pixels.
    struct Plot {
        double left = 0, top = 0, width = 1, height = 1, most = 1;
        double X(double minutes) const;
        double Y(double amount) const;
        double Minutes(double x) const;
    };

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnFocus(wxFocusEvent& event);
    void ReadoutChanged();

    Village village_;
    std::vector<StockReading> history_;
    UnixSeconds now_ = 0;
    int64_t cursor_ = 0;
    mutable Plot plot_;  ///< as the last drawing laid it out, for the mouse
    mutable std::vector<wxString> drawnTexts_;
    std::function<void()> readoutListener_;
};
