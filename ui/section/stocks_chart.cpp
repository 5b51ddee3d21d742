#include "ui/section/stocks_chart.h"

#include <wx/dcbuffer.h>
#include <wx/graphics.h>
#include <wx/settings.h>

#include <algorithm>
#include <memory>

#include "base/clock.h"
#include "game/affordability.h"
#include "game/stock_curve.h"
#include "ui/display_text.h"

namespace {
constexpr int64_t DayMinutes = 24 * 60;
constexpr size_t StockCount = 4;
constexpr double Margin = 8;

/// One colour per stock that stands out on the window's background, light or dark.
wxColour StockColour(size_t index, bool dark) {
    static const wxColour light[] = {{140, 82, 20}, {190, 40, 30}, {60, 90, 150}, {40, 130, 40}};
    static const wxColour onDark[] = {
        {235, 170, 90}, {255, 120, 100}, {140, 180, 255}, {140, 220, 120}};
    return (dark ? onDark : light)[index % StockCount];
}

/// Where minutes (from now) and amounts land inside the plot.
struct Plot {
    double left, top, width, height, most;
    double X(double minutes) const {
        return left + (minutes + DayMinutes) / (2.0 * DayMinutes) * width;
    }
    double Y(double amount) const {
        const double share = std::clamp(amount / most, 0.0, 1.0);
        return top + height - share * height;
    }
};

double Largest(const Village& village, const std::vector<StockReading>& history) {
    double most = 1;
    for (size_t i = 0; i < village.stocks.size() && i < StockCount; ++i) {
        const StockFigures figures = ReadStockFigures(village.stocks[i]);
        if (figures.capacity) most = std::max(most, static_cast<double>(*figures.capacity));
        if (figures.amount) most = std::max(most, static_cast<double>(*figures.amount));
    }
    for (const StockReading& reading : history)
        for (size_t i = 0; i < StockCount; ++i)
            most = std::max({most, static_cast<double>(reading.capacity[i]),
                             static_cast<double>(reading.amount[i])});
    return most * 1.05;
}

void DrawPast(wxGraphicsContext& gc, const Plot& plot, const std::vector<StockReading>& history,
              UnixSeconds now, size_t index, const wxColour& colour) {
    wxGraphicsPath line = gc.CreatePath();
    bool started = false;
    gc.SetBrush(wxBrush(colour));
    for (const StockReading& reading : history) {
        const double minutes = (reading.time - now) / 60.0;
        if (minutes < -DayMinutes || minutes > 0) continue;
        const double x = plot.X(minutes);
        const double y = plot.Y(static_cast<double>(reading.amount[index]));
        if (started)
            line.AddLineToPoint(x, y);
        else
            line.MoveToPoint(x, y);
        started = true;
        gc.DrawEllipse(x - 2.5, y - 2.5, 5, 5);
    }
    gc.SetPen(wxPen(colour, 2));
    gc.StrokePath(line);
}

void DrawFuture(wxGraphicsContext& gc, const Plot& plot, const ResourceStock& stock, size_t index,
                const wxColour& colour, const wxColour& text, UnixSeconds now) {
    const std::vector<CurvePoint> points = ForecastCurve(stock, DayMinutes);
    if (points.empty()) return;
    wxGraphicsPath line = gc.CreatePath();
    line.MoveToPoint(plot.X(points[0].minutes), plot.Y(points[0].amount));
    for (size_t i = 1; i < points.size(); ++i)
        line.AddLineToPoint(plot.X(points[i].minutes), plot.Y(points[i].amount));
    gc.SetPen(wxPen(colour, 2, wxPENSTYLE_SHORT_DASH));
    gc.StrokePath(line);

    const StockFigures figures = ReadStockFigures(stock);
    if (figures.capacity) {
        gc.SetPen(wxPen(colour, 1, wxPENSTYLE_DOT));
        const double y = plot.Y(static_cast<double>(*figures.capacity));
        gc.StrokeLine(plot.left, y, plot.left + plot.width, y);
    }
    if (points.size() == 3) {  // the store fills or empties within the day
        const double x = plot.X(points[1].minutes);
        const double y = plot.Y(points[1].amount);
        gc.SetPen(wxPen(text, 1));
        gc.SetBrush(wxBrush(colour));
        gc.DrawEllipse(x - 4, y - 4, 8, 8);
        gc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT), text);
        const std::string at =
            LocalClockText(now + static_cast<UnixSeconds>(points[1].minutes) * 60);
        const wxString label = ToDisplay(stock.name + " " + at);
        double width = 0, height = 0;
        gc.GetTextExtent(label, &width, &height);
        // Stores often fill close together: each stock's label has a line of its own.
        double labelY = y + 6 + static_cast<double>(index) * (height + 2);
        if (labelY + height > plot.top + plot.height) labelY = y - 6 - (4 - index) * (height + 2);
        const double labelX = std::min(x + 4, plot.left + plot.width - width);
        gc.DrawText(label, labelX, labelY);
    }
}

/// The stocks' names in their colours, along the top.
void DrawLegend(wxGraphicsContext& gc, const Plot& plot, const Village& village, bool dark) {
    double x = plot.left + 4;
    for (size_t i = 0; i < village.stocks.size() && i < StockCount; ++i) {
        const wxString name = ToDisplay(village.stocks[i].name);
        gc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT), StockColour(i, dark));
        double width = 0, height = 0;
        gc.GetTextExtent(name, &width, &height);
        gc.DrawText(name, x, plot.top - (height + 4));
        x += width + 12;
    }
}

void DrawFrame(wxGraphicsContext& gc, const Plot& plot, const wxColour& text) {
    gc.SetPen(wxPen(text, 1));
    gc.StrokeLine(plot.left, plot.top + plot.height, plot.left + plot.width,
                  plot.top + plot.height);
    gc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT), text);
    gc.DrawText("-24 h", plot.left, plot.top + plot.height + 2);
    double width = 0, height = 0;
    gc.GetTextExtent("+24 h", &width, &height);
    gc.DrawText("+24 h", plot.left + plot.width - width, plot.top + plot.height + 2);
    // Now: a solid vertical line with its name.
    const double x = plot.X(0);
    gc.SetPen(wxPen(text, 2));
    gc.StrokeLine(x, plot.top, x, plot.top + plot.height);
    gc.GetTextExtent("now", &width, &height);
    gc.DrawText("now", x - width / 2, plot.top + plot.height + 2);
}
}  // namespace

StocksChart::StocksChart(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(360, 200), wxFULL_REPAINT_ON_RESIZE,
               "Stocks chart") {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(wxSize(360, 200));
    Bind(wxEVT_PAINT, &StocksChart::OnPaint, this);
    Bind(wxEVT_SIZE, &StocksChart::OnSize, this);
}

void StocksChart::ShowStocks(const Village& village, const std::vector<StockReading>& history,
                             UnixSeconds now) {
    village_ = village;
    history_ = history;
    now_ = now;
    Refresh();
}

void StocksChart::OnSize(wxSizeEvent& event) {
    Refresh();
    event.Skip();
}

void StocksChart::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    Draw(dc, GetClientSize());
}

void StocksChart::Draw(wxDC& dc, const wxSize& size) const {
    const wxColour background = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::CreateFromUnknownDC(dc));
    if (!gc) return;
    gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    double labelWidth = 0, labelHeight = 0;
    gc->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT), text);
    gc->GetTextExtent("now", &labelWidth, &labelHeight);
    // The legend takes a line above the plot, the time axis one below it.
    const double legend = labelHeight + 4;
    const Plot plot{Margin, Margin + legend, std::max(1.0, size.x - 2 * Margin),
                    std::max(1.0, size.y - 2 * Margin - legend - labelHeight - 2),
                    Largest(village_, history_)};
    DrawFrame(*gc, plot, text);
    const bool dark = wxSystemSettings::GetAppearance().IsDark();
    for (size_t i = 0; i < village_.stocks.size() && i < StockCount; ++i) {
        const wxColour colour = StockColour(i, dark);
        DrawPast(*gc, plot, history_, now_, i, colour);
        DrawFuture(*gc, plot, village_.stocks[i], i, colour, text, now_);
    }
    DrawLegend(*gc, plot, village_, dark);
}
