// The Stocks chart's labels: beside their point, clear of lines and of each other.
#include "ui/section/chart_label_placer.h"

#include <gtest/gtest.h>

namespace {
const wxRect2DDouble Area(0, 0, 400, 200);

wxRect2DDouble Box(const wxPoint2DDouble& corner) { return {corner.m_x, corner.m_y, 80, 14}; }
}  // namespace

TEST(ChartLabelPlacer, ALabelGoesBesideItsPointWhereNoLineRuns) {
    ChartLabelPlacer placer(Area);
    // A line along the row right of the point, where the label would go first.
    placer.AddLine({100, 110}, {300, 110});
    const wxRect2DDouble box = Box(placer.Place({100, 100}, 80, 14));
    EXPECT_FALSE(box.Contains(wxPoint2DDouble(150, 110)));
    EXPECT_LT(std::abs(box.GetTop() - 100), 40);  // still near its point
}

TEST(ChartLabelPlacer, LabelsOfOnePointDoNotCoverEachOther) {
    ChartLabelPlacer placer(Area);
    const wxRect2DDouble first = Box(placer.Place({200, 100}, 80, 14));
    const wxRect2DDouble second = Box(placer.Place({200, 100}, 80, 14));
    const wxRect2DDouble third = Box(placer.Place({200, 100}, 80, 14));
    EXPECT_FALSE(first.Intersects(second));
    EXPECT_FALSE(first.Intersects(third));
    EXPECT_FALSE(second.Intersects(third));
}

TEST(ChartLabelPlacer, ALabelStaysInsideThePlotAtItsEdge) {
    ChartLabelPlacer placer(Area);
    const wxRect2DDouble box = Box(placer.Place({395, 2}, 80, 14));
    EXPECT_GE(box.GetLeft(), 0);
    EXPECT_LE(box.GetRight(), 400);
    EXPECT_GE(box.GetTop(), 0);
    EXPECT_LE(box.GetBottom(), 200);
}

TEST(ChartLabelPlacer, WithNoFreePlaceTheLeastCrossedOneIsTaken) {
    ChartLabelPlacer placer({0, 0, 100, 20});
    for (double y = 0; y <= 20; y += 2) placer.AddLine({0, y}, {100, y});
    const wxRect2DDouble box = Box(placer.Place({50, 10}, 80, 14));
    EXPECT_GE(box.GetLeft(), 0);  // placed all the same, inside the area
    EXPECT_LE(box.GetRight(), 100);
}
