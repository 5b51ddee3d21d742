/*
 * Tests the edges of four helpers that walk through a page by position. A search that finds
 * nothing gives the page size, and Cut gives an empty piece from there, so searches and cuts can
 * follow each other without a check in between.
 */
#include "game/page_scan.h"

#include <gtest/gtest.h>

TEST(PageScan, FindMarkerGivesFirstHitOrEnd) {
    const std::string_view page = "ab<td>cd<td>";
    EXPECT_EQ(FindMarker(page, 0, "<td>"), 2u);
    EXPECT_EQ(FindMarker(page, 3, "<td>"), 8u);
    EXPECT_EQ(FindMarker(page, 9, "<td>"), page.size());
    EXPECT_EQ(FindMarker(page, 100, "<td>"), page.size());
    // Near the end the page holds fewer bytes than the marker: no match.
    EXPECT_EQ(FindMarker("ab<t", 0, "<td>"), 4u);
}

TEST(PageScan, SkipToGivesFirstByteOrEnd) {
    const std::string_view page = "x\"y\"";
    EXPECT_EQ(SkipTo(page, 0, '"'), 1u);
    EXPECT_EQ(SkipTo(page, 2, '"'), 3u);
    EXPECT_EQ(SkipTo(page, 0, '<'), page.size());
    EXPECT_EQ(SkipTo(page, 50, '"'), page.size());
}

TEST(PageScan, CutIsEmptyAtOrBeyondTheEnd) {
    const std::string_view page = "abcdef";
    // The last argument is an end position, not a length: 1 to 3 gives "bc", and 99 is pulled back
    // to the page end.
    EXPECT_EQ(Cut(page, 1, 3), "bc");
    EXPECT_EQ(Cut(page, 4, 99), "ef");
    EXPECT_EQ(Cut(page, 6, 9), "");
    EXPECT_EQ(Cut(page, 7, 9), "");
    EXPECT_EQ(Cut(page, 3, 2), "");
}

TEST(PageScan, StartsAtNeverReadsPastTheEnd) {
    EXPECT_TRUE(StartsAt("ab</td>", 2, "</td>"));
    EXPECT_FALSE(StartsAt("ab</td", 2, "</td>"));
    EXPECT_FALSE(StartsAt("ab", 5, "x"));
}
