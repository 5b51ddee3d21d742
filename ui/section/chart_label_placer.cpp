/*
 * Finds a spot for each chart label by trying boxes around its anchor and scoring them against the
 * lines and boxes stored so far. Candidates are moved inside the area before they are scored, so
 * the score fits the box returned. The chosen box is stored too and counts against later labels;
 * earlier ones never move, so lines and reserved room must be added first.
 */
#include "ui/section/chart_label_placer.h"

#include <algorithm>
#include <limits>

namespace {
constexpr double Gap = 4;

bool Inside(const wxRect2DDouble& box, const wxPoint2DDouble& p) {
    return p.m_x >= box.GetLeft() && p.m_x <= box.GetRight() && p.m_y >= box.GetTop() &&
           p.m_y <= box.GetBottom();
}

/// Which side of the line a to b the point p lies on.
double Side(const wxPoint2DDouble& a, const wxPoint2DDouble& b, const wxPoint2DDouble& p) {
    return (b.m_x - a.m_x) * (p.m_y - a.m_y) - (b.m_y - a.m_y) * (p.m_x - a.m_x);
}

bool SegmentsCross(const wxPoint2DDouble& a, const wxPoint2DDouble& b, const wxPoint2DDouble& c,
                   const wxPoint2DDouble& d) {
    // A product of zero means a point lies on the other line, so touching counts as crossing.
    return Side(a, b, c) * Side(a, b, d) <= 0 && Side(c, d, a) * Side(c, d, b) <= 0;
}

bool LineCrossesBox(const wxPoint2DDouble& a, const wxPoint2DDouble& b, const wxRect2DDouble& box) {
    // A line wholly inside the box meets none of its edges, so the loop below would miss it.
    if (Inside(box, a) || Inside(box, b)) return true;
    const wxPoint2DDouble corners[] = {box.GetLeftTop(), box.GetRightTop(), box.GetRightBottom(),
                                       box.GetLeftBottom()};
    for (int i = 0; i < 4; ++i)
        if (SegmentsCross(a, b, corners[i], corners[(i + 1) % 4])) return true;
    return false;
}
}  // namespace

void ChartLabelPlacer::AddLine(const wxPoint2DDouble& from, const wxPoint2DDouble& to) {
    lines_.emplace_back(from, to);
}

wxRect2DDouble ChartLabelPlacer::Clamped(wxRect2DDouble box) const {
    // The max keeps the upper bound from falling below the lower one, which std::clamp requires;
    // too wide a box starts at the left edge.
    box.m_x = std::clamp(box.m_x, area_.m_x, std::max(area_.m_x, area_.GetRight() - box.m_width));
    box.m_y = std::clamp(box.m_y, area_.m_y, std::max(area_.m_y, area_.GetBottom() - box.m_height));
    return box;
}

int ChartLabelPlacer::Crossings(const wxRect2DDouble& box) const {
    int count = 0;
    for (const auto& [from, to] : lines_) count += LineCrossesBox(from, to, box) ? 1 : 0;
    // One overlapped label weighs as much as ten crossed lines.
    for (const wxRect2DDouble& label : labels_) count += label.Intersects(box) ? 10 : 0;
    return count;
}

wxPoint2DDouble ChartLabelPlacer::Place(const wxPoint2DDouble& anchor, double width,
                                        double height) {
    // Right of the point first, then left; nearest rows first, further rows after.
    wxRect2DDouble best;
    int fewest = std::numeric_limits<int>::max();
    for (int row = 0; row < 12 && fewest > 0; ++row) {
        // With a height of 12 the shifts run 0, -16, 16, -32, 32 and so on to -96 in row 11.
        const double shift = ((row + 1) / 2) * (height + Gap) * (row % 2 ? -1 : 1);
        for (const double left : {anchor.m_x + Gap, anchor.m_x - Gap - width}) {
            for (const double top : {anchor.m_y + Gap + shift, anchor.m_y - Gap - height + shift}) {
                const wxRect2DDouble box = Clamped({left, top, width, height});
                const int crossings = Crossings(box);
                // On a tie the earlier candidate stays.
                if (crossings < fewest) {
                    fewest = crossings;
                    best = box;
                }
                if (fewest == 0) break;
            }
            if (fewest == 0) break;
        }
    }
    labels_.push_back(best);
    return best.GetLeftTop();
}
