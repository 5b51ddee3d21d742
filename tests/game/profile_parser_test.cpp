/*
 * Tests how profile pages fill an Account and how a village's name then leads to its link on the
 * overview page. ParsePlayerId and ParseProfileFields are tried alone on short fragments, while
 * ParseProfilePage runs on a fixture and on small tables built here, to cover the village list as
 * well. FindVillageLink needs an account whose villages were read before, because it looks for the
 * stored name of the village at the given index. Many cases start from a filled value, to tell
 * "left alone" from "set to empty".
 */
#include "game/profile_parser.h"

#include <gtest/gtest.h>

#include "fixture_pages.h"

TEST(ParsePlayerId, LastPlayerLinkWins) {
    std::string id = "unchanged";
    ParsePlayerId(FixturePage("post_login_page.html"), id);
    EXPECT_EQ(id, "42");
}

TEST(ParsePlayerId, EdgeCases) {
    struct Case {
        const char* page;
        const char* expected;
    };
    // A page without a player link leaves the id as it was, but a link with nothing after "uid="
    // overwrites it with an empty text.
    const Case cases[] = {
        {"<a href=\"spieler.php?uid=11\">a</a><a href=\"spieler.php?uid=42\">b</a>", "42"},
        {"no link here", "unchanged"},
        {"<a href=\"spieler.php?uid=77", "77"},  // no closing quote: the rest of the page
        {"spieler.php?uid=", ""},
    };
    for (const Case& c : cases) {
        std::string id = "unchanged";
        ParsePlayerId(c.page, id);
        EXPECT_EQ(id, c.expected) << c.page;
    }
}

TEST(ParseProfilePage, ReadsFixtureProfile) {
    Account account;
    ParseProfilePage(FixturePage("profile_page.html"), account);
    EXPECT_EQ(account.rank, "1234");
    EXPECT_EQ(account.tribe, "Romans");
    EXPECT_EQ(account.allianceName, "Wolves");
    EXPECT_EQ(account.allianceId, "17");
    EXPECT_EQ(account.villageCount, "2");
    EXPECT_EQ(account.population, "388");
    ASSERT_EQ(account.villages.size(), 2u);
    EXPECT_EQ(account.villages[0].name, "Hadrian's village");
    EXPECT_TRUE(account.villages[0].isCapital);
    EXPECT_EQ(account.villages[0].population, "251");
    EXPECT_EQ(account.villages[0].coordinates, "(-3|12)");
    EXPECT_EQ(account.villages[1].name, "Second Town");
    EXPECT_FALSE(account.villages[1].isCapital);
    EXPECT_EQ(account.villages[1].population, "137");
    EXPECT_EQ(account.villages[1].coordinates, "(2|11)");
}

TEST(ParseProfileFields, CellVariants) {
    struct Case {
        const char* page;
        const char* rank;
        const char* allianceName;
        const char* allianceId;
    };
    // The old values show what each page touches. A linked alliance sets name and id; an unlinked
    // cell sets only the name, tags included, and the id stays. A later "Rank:" replaces an
    // earlier one, and a label with no cell after it sets the rank to empty.
    const Case cases[] = {
        {"<td>Rank:</td><td class=\"r\">1234</td>", "1234", "old name", "old id"},
        {"<td>Alliance:</td><td><a href=\"allianz.php?aid=17\">Wolves</a></td>", "old rank",
         "Wolves", "17"},
        {"<td>Alliance:</td><td>-</td>", "old rank", "-", "old id"},
        {"<td>Alliance:</td><td><b>x</b> y</td>", "old rank", "<b>x</b> y", "old id"},
        {"<td>Alliance:</td><td>", "old rank", "", "old id"},
        {"<td>Rank:</td><td>1</td><td>Rank:</td><td>2</td>", "2", "old name", "old id"},
        {"Rank:</td>", "", "old name", "old id"},
    };
    for (const Case& c : cases) {
        Account account;
        account.rank = "old rank";
        account.allianceName = "old name";
        account.allianceId = "old id";
        ParseProfileFields(c.page, account);
        EXPECT_EQ(account.rank, c.rank) << c.page;
        EXPECT_EQ(account.allianceName, c.allianceName) << c.page;
        EXPECT_EQ(account.allianceId, c.allianceId) << c.page;
    }
}

namespace {
std::string VillageTable(const std::string& count, const std::string& rows) {
    return "<td>Villages:</td><td>" + count +
           "</td><table><tr><td>Name</td><td>Coordinates</td></tr>" + rows + "</table>";
}
// The second row has "(Capital)" in a cell of its own after the coordinates, to show that only the
// text in the name cell marks a capital.
const std::string ThreeRows =
    "<tr><td><a href=\"k?d=1\">One</a> (Capital)</td><td>10</td><td>(1|1)</td></tr>"
    "<tr><td><a href=\"k?d=2\">Two</a></td><td>20</td><td>(2|2)</td><td>(Capital)</td></tr>"
    "<tr><td><a href=\"k?d=3\">Three</a></td><td>30</td><td>(3|3)</td></tr>";
}  // namespace

// The count of 2 stops the reading before the third row. The second call works on an account that
// already holds two villages and must end with two, not four.
TEST(ParseVillageList, CountLimitsRowsAndASecondCallAppendsNone) {
    const std::string page = VillageTable("2", ThreeRows);
    Account account;
    ParseProfilePage(page, account);
    ASSERT_EQ(account.villages.size(), 2u);
    ParseProfilePage(page, account);
    EXPECT_EQ(account.villages.size(), 2u);
}

TEST(ParseVillageList, CapitalOnlyInTheNameCell) {
    Account account;
    ParseProfilePage(VillageTable("3", ThreeRows), account);
    ASSERT_EQ(account.villages.size(), 3u);
    EXPECT_TRUE(account.villages[0].isCapital);
    EXPECT_FALSE(account.villages[1].isCapital);
    EXPECT_FALSE(account.villages[2].isCapital);
}

// Only a plain "<td>" counts as the next cell. The one with a class is skipped, so "(3|3)" moves
// up into the population and nothing is left for the coordinates. The count of 1 keeps the row
// "Four" out.
TEST(ParseVillageList, PopulationCellWithAttributesIsPassedOver) {
    Account account;
    ParseProfilePage(VillageTable("1",
                                  "<tr><td><a>Three</a></td><td class=\"p\">30</td>"
                                  "<td>(3|3)</td></tr><tr><td><a>Four</a></td></tr>"),
                     account);
    ASSERT_EQ(account.villages.size(), 1u);
    EXPECT_EQ(account.villages[0].name, "Three");
    EXPECT_EQ(account.villages[0].population, "(3|3)");  // the next plain cell
    EXPECT_EQ(account.villages[0].coordinates, "");
}

// The count of 5 would allow another village, but the page ends inside Four's population cell, so
// no half-filled entry is added.
TEST(ParseVillageList, RowCutShortByThePageEndIsDropped) {
    Account account;
    ParseProfilePage(VillageTable("5", ThreeRows) + "<tr><td><a>Four</a></td><td>40", account);
    ASSERT_EQ(account.villages.size(), 3u);
    EXPECT_EQ(account.villages[2].name, "Three");
}

TEST(ParseVillageList, NothingWithoutCoordinatesHeadOrCount) {
    // The first page has a count and a row but lacks the column heads. The other two have the
    // heads, but their counts, 0 and a text that is no number, allow no rows.
    const std::string cases[] = {
        "<td>Villages:</td><td>2</td><table><tr><td><a>One</a></td><td>1</td><td>2</td></tr>",
        VillageTable("0", ThreeRows),
        VillageTable("abc", ThreeRows),
    };
    for (const std::string& page : cases) {
        Account account;
        ParseProfilePage(page, account);
        EXPECT_TRUE(account.villages.empty()) << page;
    }
}

// Neither count matches the three rows: -1 does not mean none, and two billion must not keep the
// loop running or add empty villages once the rows are used up.
TEST(ParseVillageList, HugeCountStopsAtThePageEnd) {
    for (const char* count : {"-1", "2000000000"}) {
        Account account;
        ParseProfilePage(VillageTable(count, ThreeRows), account);
        EXPECT_EQ(account.villages.size(), 3u) << count;
    }
}

TEST(FindVillageLink, HitsAndMisses) {
    Account account;
    ParseProfilePage(FixturePage("profile_page.html"), account);
    ASSERT_EQ(account.villages.size(), 2u);
    const std::string overview = FixturePage("village_overview.html");
    EXPECT_EQ(FindVillageLink(account, 0, overview), "newdid=3");
    EXPECT_EQ(FindVillageLink(account, 1, overview), "newdid=5");
    EXPECT_EQ(FindVillageLink(account, 2, overview), "");  // no such village

    // Renaming a copy shows that the link is found by name and not by position: index 0 still
    // exists, yet no link bears its new name.
    Account stranger = account;
    stranger.villages[0].name = "Unknown";
    EXPECT_EQ(FindVillageLink(stranger, 0, overview), "");
    // The right link and name alone are not enough; without the surrounding overview table nothing
    // is found.
    EXPECT_EQ(FindVillageLink(account, 0, "<a href=\"dorf1.php?newdid=3\">Hadrian's village</a>"),
              "");
}
