#pragma once
// Where the Stocks chart's labels go: beside their point, where they cross no
// line and no other label, or aside with the fewest crossings when no place is free.

#include <wx/geometry.h>

#include <utility>
#include <vector>

class ChartLabelPlacer {
public:
    /// Labels stay inside the area.
    explicit ChartLabelPlacer(const wxRect2DDouble& area) : area_(area) {}

    /// A line drawn on the chart, which labels keep clear of.
    void AddLine(const wxPoint2DDouble& from, const wxPoint2DDouble& to);
    /// Room taken by something else drawn, such as a message.
    void Reserve(const wxRect2DDouble& box) { labels_.push_back(box); }
    /// The top left corner for a label of the given size near the anchor; the
    /// label is taken as placed from then on.
    wxPoint2DDouble Place(const wxPoint2DDouble& anchor, double width, double height);

private:
    /// Lines and labels the rectangle would cross.
    int Crossings(const wxRect2DDouble& box) const;
    /// The box moved inside the area.
    wxRect2DDouble Clamped(wxRect2DDouble box) const;

    wxRect2DDouble area_;
    std::vector<std::pair<wxPoint2DDouble, wxPoint2DDouble>> lines_;
    std::vector<wxRect2DDouble> labels_;
};
