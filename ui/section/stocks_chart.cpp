/*
 * Draws the stocks on a time axis from 24 hours before now to 24 hours after it, and lets keys and
 * mouse move a crosshair along it. ShowStocks and MoveCursorTo change the state, ask for a repaint
 * and tell the readout listener; the painting itself happens later in Draw. Draw measures the
 * texts first, derives the Plot from them, then lays grid, curves, crosshair and labels over one
 * another. It also leaves that Plot in plot_, which OnMouse needs to turn a pixel back into
 * minutes.
 */
#include "ui/section/stocks_chart.h"

#include <wx/dcbuffer.h>
#include <wx/graphics.h>
#include <wx/settings.h>

#include <algorithm>
#include <map>
#include <memory>

#include "base/clock.h"
#include "game/affordability.h"
#include "game/chart_scale.h"
#include "game/stock_curve.h"
#include "game/upgrade_step.h"
#include "session/stock_readout.h"
#include "ui/display_text.h"
#include "ui/gettext.h"
#include "ui/section/chart_label_placer.h"

namespace {
// Each half of the time axis is this long, so the whole axis spans 2880 minutes. Times on the
// chart are minutes relative to now, negative in the past.
constexpr int64_t DayMinutes = 24 * 60;
constexpr double Margin = 8;
constexpr double Gap = 4;
/// The crosshair's steps: an arrow key, Page Up or Down.
constexpr int64_t SmallStep = 30;
constexpr int64_t LargeStep = 6 * 60;

/// One colour per stock that stands out on the window's background, light or dark.
wxColour StockColour(size_t index, bool dark) {
    static const wxColour light[] = {{140, 82, 20}, {190, 40, 30}, {60, 90, 150}, {40, 130, 40}};
    static const wxColour onDark[] = {
        {235, 170, 90}, {255, 120, 100}, {140, 180, 255}, {140, 220, 120}};
    // Both tables hold four colours, so the modulus keeps the index inside them only while
    // StockCount is at most four.
    return (dark ? onDark : light)[index % StockCount];
}

/// The colours the chart takes from the desktop's theme.
struct Palette {
    wxColour background, text, grid;
    bool dark = false;
};

Palette ThemePalette() {
    Palette palette;
    palette.background = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    palette.text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    // Four parts background to one part text gives a faint grid in light and dark themes alike: a
    // white 255 and a black 0 make 204. The operands are promoted to int, so the sum cannot
    // overflow a byte.
    const auto mix = [&](unsigned char a, unsigned char b) {
        return static_cast<unsigned char>((a * 4 + b) / 5);
    };
    palette.grid = wxColour(mix(palette.background.Red(), palette.text.Red()),
                            mix(palette.background.Green(), palette.text.Green()),
                            mix(palette.background.Blue(), palette.text.Blue()));
    palette.dark = wxSystemSettings::GetAppearance().IsDark();
    return palette;
}

/// Where the chart draws, and the texts it has drawn there.
struct Canvas {
    wxGraphicsContext& gc;
    std::vector<wxString>& texts;
    // Chart texts go through here and not straight to gc, so that the list matches what was drawn.
    void Text(const wxString& text, double x, double y) {
        gc.DrawText(text, x, y);
        texts.push_back(text);
    }
};

wxFont ChartFont() { return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT); }

struct Extent {
    double m_width = 0, m_height = 0;
};

// Measures in the font last set on the context, so SetFont has to come before it.
Extent TextSize(wxGraphicsContext& gc, const wxString& text) {
    Extent extent;
    gc.GetTextExtent(text, &extent.m_width, &extent.m_height);
    return extent;
}

double Largest(const Village& village, const std::vector<StockReading>& history) {
    // Starting at 1 keeps the result above zero for a village without figures or with empty
    // stores, since the amount scale divides by its maximum.
    double most = 1;
    for (size_t i = 0; i < village.stocks.size() && i < StockCount; ++i) {
        const StockFigures figures = ReadStockFigures(village.stocks[i]);
        if (figures.capacity) most = std::max(most, static_cast<double>(*figures.capacity));
        if (figures.amount) most = std::max(most, static_cast<double>(*figures.amount));
    }
    // The whole history counts here, including readings too old to be drawn, so an old high amount
    // can still stretch the scale.
    for (const StockReading& reading : history)
        for (size_t i = 0; i < StockCount; ++i)
            most = std::max({most, static_cast<double>(reading.capacity[i]),
                             static_cast<double>(reading.amount[i])});
    return most;
}

/// An amount on the axis.
wxString AmountText(int64_t amount) { return wxString::Format("%lld", (long long)amount); }

/// One entry of the legend: a short line in its style and colour, and its name.
struct LegendEntry {
    wxString name;
    wxColour colour;
    wxPenStyle style;
};

// One solid entry per stock in its own colour, then three in the text's colour that explain the
// line styles. The styles must match the pens in DrawCurves and DrawCapacities, or the legend
// misleads.
std::vector<LegendEntry> LegendEntries(const Village& village, const Palette& palette) {
    std::vector<LegendEntry> entries;
    for (size_t i = 0; i < StockCount; ++i)
        entries.push_back({ToDisplay(StockNameOf(village.stocks, i)), StockColour(i, palette.dark),
                           wxPENSTYLE_SOLID});
    // TRANSLATORS: the legend's solid line: the stocks as they were read.
    entries.push_back({_("read"), palette.text, wxPENSTYLE_SOLID});
    // TRANSLATORS: the legend's dashed line: the stocks as they are expected to be.
    entries.push_back({_("forecast"), palette.text, wxPENSTYLE_SHORT_DASH});
    // TRANSLATORS: the legend's dotted line: how much a store holds at most.
    entries.push_back({_("capacity"), palette.text, wxPENSTYLE_DOT});
    return entries;
}

constexpr double SampleWidth = 18;

/// Lays the legend out in lines across the width; draws it when `draw`. Returns its height.
double Legend(Canvas& canvas, const std::vector<LegendEntry>& entries, double top, double width,
              bool draw) {
    wxGraphicsContext& gc = canvas.gc;
    double x = Margin, y = top, lineHeight = 0;
    for (const LegendEntry& entry : entries) {
        gc.SetFont(ChartFont(), entry.colour);
        const Extent size = TextSize(gc, entry.name);
        const double entryWidth = SampleWidth + Gap + size.m_width;
        // An entry that would cross the right margin starts a new line. At width 360 the limit is
        // 352: an entry 62 wide at x 300 would end at 362, so it wraps. The first test leaves an
        // entry at the line's start where it is, however wide, since wrapping would gain it
        // nothing.
        if (x > Margin && x + entryWidth > width - Margin) {
            x = Margin;
            y += lineHeight + 2;
        }
        lineHeight = std::max(lineHeight, size.m_height);
        if (draw) {
            gc.SetPen(wxPen(entry.colour, 2, entry.style));
            gc.StrokeLine(x, y + size.m_height / 2, x + SampleWidth, y + size.m_height / 2);
            canvas.Text(entry.name, x + SampleWidth + Gap, y);
        }
        x += entryWidth + 12;
    }
    return y + lineHeight - top;
}

/// A label of the time axis: "now", or the hours before or after it, "+6 h".
wxString HourText(int64_t minutes) {
    // The ticks are whole hours, so the division loses nothing: 360 gives "+6 h" and -720 gives
    // "-12 h". The sign is printed for future hours too.
    if (minutes == 0) return _("now");
    return wxString::Format(_("%s h"), wxString::Format("%+lld", (long long)(minutes / 60)));
}

/// The hours on the time axis: every 6 hours, or 12 where they would crowd.
std::vector<int64_t> HourTicks(wxGraphicsContext& gc, double width) {
    // Nine labels and the half of one that each end overhangs.
    const double label = TextSize(gc, HourText(DayMinutes)).m_width + 8;
    // With a label of 48 including its spacing, ten labels need 480: a plot 400 wide gets a tick
    // every 12 hours, five in all, and one 500 wide gets nine. Both steps divide the day evenly,
    // so "now" and the two ends have a tick either way.
    const int64_t step = label * 10 > width ? 12 * 60 : 6 * 60;
    std::vector<int64_t> ticks;
    for (int64_t m = -DayMinutes; m <= DayMinutes; m += step) ticks.push_back(m);
    return ticks;
}

void DrawAmountAxis(Canvas& canvas, const StocksChart::Plot& plot,
                    const std::vector<int64_t>& ticks, const Palette& palette) {
    wxGraphicsContext& gc = canvas.gc;
    gc.SetFont(ChartFont(), palette.text);
    for (int64_t tick : ticks) {
        const double y = plot.Y(static_cast<double>(tick));
        gc.SetPen(wxPen(palette.grid, 1));
        gc.StrokeLine(plot.left, y, plot.left + plot.width, y);
        const Extent size = TextSize(gc, AmountText(tick));
        // Right-aligned against the plot and centred on its grid line: with the plot starting at
        // 50 and a label 30 wide, the text begins at 16.
        canvas.Text(AmountText(tick), plot.left - Gap - size.m_width, y - size.m_height / 2);
    }
}

void DrawTimeAxis(Canvas& canvas, const StocksChart::Plot& plot, const Palette& palette,
                  ChartLabelPlacer& placer) {
    wxGraphicsContext& gc = canvas.gc;
    gc.SetFont(ChartFont(), palette.text);
    const double bottom = plot.top + plot.height;
    gc.SetPen(wxPen(palette.text, 1));
    gc.StrokeLine(plot.left, bottom, plot.left + plot.width, bottom);
    for (int64_t tick : HourTicks(gc, plot.width)) {
        const double x = plot.X(static_cast<double>(tick));
        gc.SetPen(wxPen(palette.grid, 1));
        // No grid line at zero, as the thicker line for now is drawn there after the loop.
        if (tick != 0) gc.StrokeLine(x, plot.top, x, bottom);
        const Extent size = TextSize(gc, HourText(tick));
        // Labels are centred under their tick, but the end ones are pushed inwards. In a plot from
        // 50 to 350 with labels 40 wide, the last would start at 330 and is moved to 310; the
        // first would start at 30 and is moved to 46.
        const double left = std::clamp(x - size.m_width / 2, plot.left - Gap,
                                       plot.left + plot.width - size.m_width);
        canvas.Text(HourText(tick), left, bottom + 2);
    }
    // Now: a solid vertical line.
    gc.SetPen(wxPen(palette.text, 2));
    gc.StrokeLine(plot.X(0), plot.top, plot.X(0), bottom);
    // The placer learns of lines as they are drawn, so labels placed later can take them into
    // account.
    placer.AddLine({plot.X(0), plot.top}, {plot.X(0), bottom});
}

/// The points of the readings of the last day, as drawn.
std::vector<wxPoint2DDouble> PastPoints(const StocksChart::Plot& plot,
                                        const std::vector<StockReading>& history, UnixSeconds now,
                                        size_t index) {
    std::vector<wxPoint2DDouble> points;
    for (const StockReading& reading : history) {
        // Seconds become minutes before now: a reading 5400 s old lies at -90. Readings older than
        // a day or later than now are left out, since X does not clamp and would put them outside
        // the plot.
        const double minutes = static_cast<double>(reading.time - now) / 60.0;
        if (minutes < -DayMinutes || minutes > 0) continue;
        points.emplace_back(plot.X(minutes), plot.Y(static_cast<double>(reading.amount[index])));
    }
    return points;
}

// The forecast starts from the village's present stock and not from the last reading in the
// history, so the two curves of a stock need not meet.
std::vector<wxPoint2DDouble> FuturePoints(const StocksChart::Plot& plot,
                                          const ResourceStock& stock) {
    std::vector<wxPoint2DDouble> points;
    for (const CurvePoint& point : ForecastCurve(stock, DayMinutes))
        points.emplace_back(plot.X(point.minutes), plot.Y(point.amount));
    return points;
}

void StrokePoints(wxGraphicsContext& gc, const std::vector<wxPoint2DDouble>& points,
                  const wxPen& pen, ChartLabelPlacer& placer) {
    // An empty list has no first point to move to. A single point gives a path without a segment;
    // for readings, the dots in DrawCurves still show it.
    if (points.empty()) return;
    wxGraphicsPath line = gc.CreatePath();
    line.MoveToPoint(points[0]);
    for (size_t i = 1; i < points.size(); ++i) {
        line.AddLineToPoint(points[i]);
        placer.AddLine(points[i - 1], points[i]);
    }
    gc.SetPen(pen);
    gc.StrokePath(line);
}

void DrawCurves(wxGraphicsContext& gc, const StocksChart::Plot& plot, const Village& village,
                const std::vector<StockReading>& history, UnixSeconds now, const Palette& palette,
                ChartLabelPlacer& placer) {
    for (size_t i = 0; i < village.stocks.size() && i < StockCount; ++i) {
        const wxColour colour = StockColour(i, palette.dark);
        const std::vector<wxPoint2DDouble> past = PastPoints(plot, history, now, i);
        // Stroking sets its own pen, so the brush and the transparent pen for the dots must be set
        // after it. Each dot is 5 across, hence the offset of 2.5 to centre it on its reading.
        StrokePoints(gc, past, wxPen(colour, 2), placer);
        gc.SetBrush(wxBrush(colour));
        gc.SetPen(*wxTRANSPARENT_PEN);
        for (const wxPoint2DDouble& p : past) gc.DrawEllipse(p.m_x - 2.5, p.m_y - 2.5, 5, 5);
        StrokePoints(gc, FuturePoints(plot, village.stocks[i]),
                     wxPen(colour, 2, wxPENSTYLE_SHORT_DASH), placer);
    }
}

/// One dotted line per distinct capacity, in the text's colour, and the stocks that share it.
std::map<int64_t, std::string> Capacities(const Village& village) {
    std::map<int64_t, std::string> capacities;
    for (size_t i = 0; i < village.stocks.size() && i < StockCount; ++i) {
        const StockFigures figures = ReadStockFigures(village.stocks[i]);
        if (!figures.capacity) continue;
        // The lookup creates an empty text for a capacity not met before, and later stocks with
        // the same capacity are appended to it. Stores of 800, 800, 1200 and 800 give two entries:
        // 800 with three names and 1200 with one.
        std::string& names = capacities[*figures.capacity];
        names += (names.empty() ? "" : ", ") + village.stocks[i].name;
    }
    return capacities;
}

void DrawCapacities(Canvas& canvas, const StocksChart::Plot& plot, const Village& village,
                    const Palette& palette, ChartLabelPlacer& placer) {
    wxGraphicsContext& gc = canvas.gc;
    const auto capacities = Capacities(village);
    // All the lines are drawn and made known to the placer before the first label is placed, so a
    // label can take the lines below it into account as well. The map runs from the smallest
    // capacity up, so the label loop goes through it in reverse.
    gc.SetPen(wxPen(palette.text, 1, wxPENSTYLE_DOT));
    for (const auto& [capacity, names] : capacities) {
        const double y = plot.Y(static_cast<double>(capacity));
        gc.StrokeLine(plot.left, y, plot.left + plot.width, y);
        placer.AddLine({plot.left, y}, {plot.left + plot.width, y});
    }
    gc.SetFont(ChartFont(), palette.text);
    // From the top down, so each label finds room beside its own line first.
    for (auto it = capacities.rbegin(); it != capacities.rend(); ++it) {
        const auto& [capacity, names] = *it;
        // TRANSLATORS: the stores that hold this much at most, then the amount.
        const wxString label =
            wxString::Format(_("%s: %s"), ToDisplay(names), AmountText(capacity));
        const Extent size = TextSize(gc, label);
        const wxPoint2DDouble at = placer.Place(
            {plot.left + plot.width - size.m_width, plot.Y(static_cast<double>(capacity))},
            size.m_width, size.m_height);
        canvas.Text(label, at.m_x, at.m_y);
    }
}

/// Where a store fills or empties within the day: a ring and "Iron full at 19:26".
void DrawTurns(Canvas& canvas, const StocksChart::Plot& plot, const Village& village,
               UnixSeconds now, const Palette& palette, ChartLabelPlacer& placer) {
    wxGraphicsContext& gc = canvas.gc;
    for (size_t i = 0; i < village.stocks.size() && i < StockCount; ++i) {
        const ResourceStock& stock = village.stocks[i];
        const std::vector<CurvePoint> points = ForecastCurve(stock, DayMinutes);
        // Three points are the start, the turn and the end of the day, so the middle one is where
        // the ring belongs. DrawCurves draws the same curve from the same stock, which puts the
        // ring on its bend.
        if (points.size() != 3) continue;  // the store neither fills nor empties within the day
        const wxPoint2DDouble at(plot.X(points[1].minutes), plot.Y(points[1].amount));
        gc.SetPen(wxPen(palette.text, 1));
        gc.SetBrush(wxBrush(StockColour(i, palette.dark)));
        gc.DrawEllipse(at.m_x - 4, at.m_y - 4, 8, 8);
        // The direction comes from the curve itself: an amount higher at the turn than at the
        // start means the store fills up, otherwise it runs empty.
        const bool fills = points[1].amount > points[0].amount;
        const wxString clock =
            ToDisplay(LocalClockText(now + static_cast<UnixSeconds>(points[1].minutes) * 60));
        // TRANSLATORS: the resource's name as the game gives it, then the time of day.
        const wxString label = wxString::Format(fills ? _("%s full at %s") : _("%s empty at %s"),
                                                ToDisplay(stock.name), clock);
        gc.SetFont(ChartFont(), palette.text);
        const Extent size = TextSize(gc, label);
        const wxPoint2DDouble corner = placer.Place(at, size.m_width, size.m_height);
        canvas.Text(label, corner.m_x, corner.m_y);
    }
}

// The same 24-hour window as in PastPoints, both ends included, here in seconds: 1440 * 60 =
// 86400. The two must stay in step, or the notice would appear over drawn readings or be missing
// from an empty half.
bool HasPastReadings(const std::vector<StockReading>& history, UnixSeconds now) {
    return std::any_of(history.begin(), history.end(), [now](const StockReading& r) {
        return r.time <= now && r.time >= now - DayMinutes * 60;
    });
}

/// Why the past half is empty, in its middle.
void DrawNoReadings(Canvas& canvas, const StocksChart::Plot& plot, const Palette& palette,
                    ChartLabelPlacer& placer) {
    wxGraphicsContext& gc = canvas.gc;
    gc.SetFont(ChartFont(), palette.text);
    // TRANSLATORS: two lines of about the same length, in the middle of the chart's past half.
    const wxArrayString lines =
        wxSplit(_("No readings yet: the chart\nfills as the stocks are read"), '\n', '\0');
    const double height = TextSize(gc, lines[0]).m_height;
    // One line height above the middle, so that two lines sit evenly around it.
    double y = plot.top + plot.height / 2 - height;
    for (const wxString& line : lines) {
        const double width = TextSize(gc, line).m_width;
        // The past half is centred at -720 minutes. A text too wide for it starts at the plot's
        // edge and does not run into the amount labels.
        const double left = std::max(plot.left, plot.X(-DayMinutes / 2.0) - width / 2);
        canvas.Text(line, left, y);
        // Reserved before the capacity and turn labels are placed, so the placer knows this space
        // is taken.
        placer.Reserve({left, y, width, height});
        y += height;
    }
}

/// A thin line through the plot at the crosshair, with a ring on each stock.
void DrawCrosshair(wxGraphicsContext& gc, const StocksChart::Plot& plot,
                   const StockReadout& readout, const Palette& palette) {
    const double x = plot.X(static_cast<double>(readout.minutes));
    gc.SetPen(wxPen(palette.text, 1, wxPENSTYLE_LONG_DASH));
    gc.StrokeLine(x, plot.top, x, plot.top + plot.height);
    // The rings are filled with the background, which hides the curve beneath and sets them apart
    // from the solid dots of the readings.
    gc.SetBrush(wxBrush(palette.background));
    for (size_t i = 0; i < readout.amount.size(); ++i) {
        // A stock without an amount at this time gets no ring, since zero would look like a real
        // reading.
        if (!readout.amount[i]) continue;
        const double y = plot.Y(static_cast<double>(*readout.amount[i]));
        gc.SetPen(wxPen(StockColour(i, palette.dark), 2));
        gc.DrawEllipse(x - 4, y - 4, 8, 8);
    }
}
}  // namespace

// Maps -1440 to the left edge, 0 to the middle and 1440 to the right edge; +360 gives 1800 / 2880
// = 0.625 of the width. Minutes is its inverse, so a change to one needs the same change in the
// other.
double StocksChart::Plot::X(double minutes) const {
    return left + (minutes + DayMinutes) / (2.0 * DayMinutes) * width;
}

double StocksChart::Plot::Y(double amount) const {
    // Amounts outside the scale stay on the plot's edge. Pixel rows count downwards, so the share
    // is taken off the bottom: 200 of 800 lies a quarter of the height above it.
    const double share = std::clamp(amount / most, 0.0, 1.0);
    return top + height - share * height;
}

double StocksChart::Plot::Minutes(double x) const {
    // The inverse of X: a quarter of the way across gives 0.25 * 2880 - 1440 = -720. It divides by
    // the width, which Draw keeps at 1 or more.
    return (x - left) / width * 2.0 * DayMinutes - DayMinutes;
}

StocksChart::StocksChart(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(360, 220),
               wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS, "Stocks chart") {
    // wxAutoBufferedPaintDC requires this style: the paint handler covers the whole background
    // itself, and no separate erase makes the chart flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(wxSize(360, 220));
    Bind(wxEVT_PAINT, &StocksChart::OnPaint, this);
    Bind(wxEVT_SIZE, &StocksChart::OnSize, this);
    Bind(wxEVT_KEY_DOWN, &StocksChart::OnKey, this);
    Bind(wxEVT_MOTION, &StocksChart::OnMouse, this);
    Bind(wxEVT_LEFT_DOWN, &StocksChart::OnMouse, this);
    Bind(wxEVT_SET_FOCUS, &StocksChart::OnFocus, this);
    Bind(wxEVT_KILL_FOCUS, &StocksChart::OnFocus, this);
}

void StocksChart::ShowStocks(const Village& village, const std::vector<StockReading>& history,
                             UnixSeconds now) {
    village_ = village;
    history_ = history;
    now_ = now;
    Refresh();
    // Called after the new data is stored, because a listener that asks for ReadoutText must get
    // the new figures. The crosshair keeps its distance from now, so its readout changes with the
    // data.
    ReadoutChanged();
}

void StocksChart::MoveCursorTo(int64_t minutes) {
    // The crosshair stops at the ends of the axis: from 1430 a small step right would reach 1460
    // and ends at 1440. The listener is told even when the position stays the same.
    cursor_ = std::clamp<int64_t>(minutes, -DayMinutes, DayMinutes);
    Refresh();
    ReadoutChanged();
}

std::string StocksChart::ReadoutText() const {
    // The leading :: picks the free function; without it the name would find this member, which
    // takes no arguments.
    return ::ReadoutText(ReadoutAt(village_, history_, now_, cursor_), village_, now_);
}

void StocksChart::ReadoutChanged() {
    if (readoutListener_) readoutListener_();
}

// The keys handled here are not skipped, so they go no further than the chart. Shift turns an
// arrow's 30 minutes into 6 hours, the same step as Page Up and Page Down.
void StocksChart::OnKey(wxKeyEvent& event) {
    const bool large = event.ShiftDown();
    switch (event.GetKeyCode()) {
        case WXK_LEFT:
            return MoveCursorTo(cursor_ - (large ? LargeStep : SmallStep));
        case WXK_RIGHT:
            return MoveCursorTo(cursor_ + (large ? LargeStep : SmallStep));
        case WXK_PAGEUP:
            return MoveCursorTo(cursor_ - LargeStep);
        case WXK_PAGEDOWN:
            return MoveCursorTo(cursor_ + LargeStep);
        case WXK_HOME:
            return MoveCursorTo(-DayMinutes);
        case WXK_END:
            return MoveCursorTo(DayMinutes);
        default:
            // Tab and the window's own keys go on as usual.
            event.Skip();
    }
}

void StocksChart::OnMouse(wxMouseEvent& event) {
    // A click takes the focus so that the keys move the crosshair from there on.
    if (event.LeftDown()) SetFocus();
    const double x = event.GetPosition().x;
    // Moving the pointer is enough, no button is needed. The position is compared with the plot of
    // the last drawing; beside it, over the amount labels for example, the crosshair stays where
    // it was.
    if (x >= plot_.left && x <= plot_.left + plot_.width)
        MoveCursorTo(static_cast<int64_t>(plot_.Minutes(x)));
    event.Skip();
}

void StocksChart::OnFocus(wxFocusEvent& event) {
    // The dotted frame drawn at the end of Draw depends on the focus, so gaining or losing it
    // needs a repaint.
    Refresh();
    event.Skip();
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
    const Palette palette = ThemePalette();
    dc.SetBackground(wxBrush(palette.background));
    dc.Clear();
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::CreateFromUnknownDC(dc));
    // Without a graphics context only the cleared background shows; the recorded texts and plot_
    // keep their values from the drawing before.
    if (!gc) return;
    gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    gc->SetFont(ChartFont().Bold(), palette.text);
    const wxString title = _("Stocks: the last 24 h and the next 24 h");
    const double titleHeight = TextSize(*gc, title).m_height;
    drawnTexts_.clear();
    Canvas canvas{*gc, drawnTexts_};
    canvas.Text(title, Margin, Margin);
    const std::vector<LegendEntry> legend = LegendEntries(village_, palette);
    const double legendTop = Margin + titleHeight + 2;
    // The legend's height depends on how many lines it wraps to at this width, so it is drawn
    // before the plot's top edge can be set.
    const double legendHeight = Legend(canvas, legend, legendTop, size.x, true);

    // The legend leaves its last entry's colour in the font, and the axis texts below must be
    // measured in the font they are drawn in.
    gc->SetFont(ChartFont(), palette.text);
    const std::vector<int64_t> ticks = RoundTicks(Largest(village_, history_), 4);
    double axisWidth = 0;
    for (int64_t tick : ticks)
        axisWidth = std::max(axisWidth, TextSize(*gc, AmountText(tick)).m_width);
    const double textHeight = TextSize(*gc, HourText(0)).m_height;
    Plot plot;
    plot.left = Margin + axisWidth + Gap;
    plot.top = legendTop + legendHeight + textHeight / 2 + Gap;
    // At least 1 in each direction, so a tiny window cannot give a zero or negative plot.
    plot.width = std::max(1.0, size.x - plot.left - Margin - Gap);
    plot.height = std::max(1.0, size.y - plot.top - Margin - textHeight - 2);
    // The highest tick is the top of the scale, so its grid line runs along the plot's upper edge.
    plot.most = static_cast<double>(std::max<int64_t>(1, ticks.back()));
    plot_ = plot;

    ChartLabelPlacer placer({plot.left, plot.top, plot.width, plot.height});
    DrawAmountAxis(canvas, plot, ticks, palette);
    DrawTimeAxis(canvas, plot, palette, placer);
    if (!HasPastReadings(history_, now_)) DrawNoReadings(canvas, plot, palette, placer);
    DrawCurves(*gc, plot, village_, history_, now_, palette, placer);
    // The crosshair does not go through the placer, so moving it leaves the labels where they are.
    // It is drawn before them and so never covers their text.
    DrawCrosshair(*gc, plot, ReadoutAt(village_, history_, now_, cursor_), palette);
    DrawCapacities(canvas, plot, village_, palette, placer);
    DrawTurns(canvas, plot, village_, now_, palette, placer);
    if (HasFocus()) {
        gc->SetPen(wxPen(palette.text, 1, wxPENSTYLE_DOT));
        gc->SetBrush(*wxTRANSPARENT_BRUSH);
        gc->DrawRectangle(1, 1, size.x - 3, size.y - 3);
    }
}
