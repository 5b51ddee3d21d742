/*
 * Feeds hand-made snippets and saved fixture pages to the page parsers and compares what lands in
 * a Village, or the village id that is returned. The stock and field parsers replace what an
 * earlier page left, so several tests fill the village first. ParseFieldDetails instead writes
 * into a field that already exists, so its tests resize the fields before the call. Figures are
 * compared as text, since the parsers store them that way.
 */
#include "game/resource_parser.h"

#include <gtest/gtest.h>

#include "fixture_pages.h"
#include "game/village_id.h"

namespace {
/// A resource-bar entry: the name in a quoted title, the production in a bare one.
std::string BarEntry(const std::string& name, const std::string& production,
                     const std::string& text) {
    // With "Wood", "30" and "750/800" the second cell becomes <td title=30>750/800</td>. The
    // missing quotes around 30 matter: quotes in the page would end up in the production text.
    return "<td><img class=\"icon\" src=\"blank.gif\" title=\"" + name +
           "\"></td><td title=" + production + ">" + text + "</td>";
}

// Gives one clickable area without the map around it, so a caller has to add the map element if
// the area is to count as a field.
std::string MapArea(int id, const std::string& title) {
    return "<area href=\"build.php?id=" + std::to_string(id) + "\" title=\"" + title + "\"/>";
}
}  // namespace

// The text of an entry is split at the slash, so "750/800" gives amount 750 and capacity 800. The
// Crop cell is not a fifth stock: of its "16/28" the part after the slash becomes cropProduction.
TEST(ParseResourceStocks, ReadsTheResourceBar) {
    const std::string page = "<table id=\"lres0\"><tr>" + BarEntry("Wood", "30", "750/800") +
                             BarEntry("Clay", "40", "500/800") + BarEntry("Iron", "30", "120/800") +
                             BarEntry("Wheat", "12", "300/800") +
                             "<td title=\"Crop\">16/28</td></tr></table>";
    Village village;
    for (int reading = 0; reading < 2; ++reading) {  // a second reading replaces the first
        ParseResourceStocks(village, page);
        ASSERT_EQ(village.stocks.size(), 4u);
        const char* names[] = {"Wood", "Clay", "Iron", "Wheat"};
        const char* productions[] = {"30", "40", "30", "12"};
        const char* amounts[] = {"750", "500", "120", "300"};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(village.stocks[i].name, names[i]);
            EXPECT_EQ(village.stocks[i].production, productions[i]);
            EXPECT_EQ(village.stocks[i].amount, amounts[i]);
            EXPECT_EQ(village.stocks[i].capacity, "800");
        }
        EXPECT_EQ(village.cropProduction, "28");
    }
}

TEST(ParseResourceStocks, QuotedProductionKeepsItsQuotes) {
    Village village;
    // The bar is found by this piece of the attribute alone, without a table tag around it. The
    // production then holds four characters, the two digits and both quotes.
    ParseResourceStocks(village, "=\"lres0\"" + BarEntry("Wood", "\"30\"", "1/2"));
    ASSERT_FALSE(village.stocks.empty());
    EXPECT_EQ(village.stocks[0].production, "\"30\"");
}

TEST(ParseResourceStocks, MissingBarEmptiesEarlierReading) {
    Village village;
    ParseResourceStocks(village, FixturePage("resource_page.html"));
    // Makes sure that there is something to lose, as otherwise the empty result below would prove
    // nothing.
    ASSERT_EQ(village.stocks.size(), 4u);
    ParseResourceStocks(village, "<html>no bar</html>");
    EXPECT_TRUE(village.stocks.empty());
    EXPECT_EQ(village.cropProduction, "");
    ParseResourceStocks(village, "<table id=\"lres0\"></table>");  // a bar without entries
    EXPECT_TRUE(village.stocks.empty());
}

TEST(ParseResourceFields, ReadsTheFixtureMap) {
    Village village;
    const std::string page = FixturePage("resource_page.html");
    // Both parsers read the same page into the same village. The fields are checked after the
    // stocks were read, so this also shows that the second call leaves the work of the first
    // alone.
    ParseResourceFields(village, page);
    ParseResourceStocks(village, page);
    ASSERT_EQ(village.fields.size(), 18u);
    EXPECT_EQ(village.fields[0].fieldQuery, "id=1");
    EXPECT_EQ(village.fields[0].type, "Woodcutter");
    EXPECT_EQ(village.fields[0].level, "2");
    EXPECT_EQ(village.fields[1].type, "Wheat Field");
    // A level of two digits has to be read whole, not just its first digit.
    EXPECT_EQ(village.fields[8].level, "10");
    EXPECT_EQ(village.fields[17].fieldQuery, "id=18");
    EXPECT_EQ(village.fields[17].type, "Clay Pit");
    EXPECT_EQ(village.stocks.size(), 4u);
    EXPECT_EQ(village.cropProduction, "28");
}

TEST(ParseResourceFields, AreaCounts) {
    struct Case {
        int areas;
        size_t expected;
    };
    // A village has at most 18 fields, so the nineteenth area is dropped rather than stored. Zero
    // areas inside a real map is a case of its own, next to the one without a map.
    for (const Case& c : {Case{0, 0}, Case{5, 5}, Case{18, 18}, Case{19, 18}}) {
        std::string page = "<map name=\"rx\">";
        for (int i = 1; i <= c.areas; ++i)
            page += MapArea(i, "Iron Mine level " + std::to_string(i));
        page += "</map>";
        Village village;
        village.fields.resize(3);  // an earlier reading is replaced
        ParseResourceFields(village, page);
        ASSERT_EQ(village.fields.size(), c.expected) << c.areas;
        // Index 0 holds area 1, and id and level both count up with the index, so a skipped,
        // doubled or shifted area shows up at once.
        for (size_t i = 0; i < c.expected; ++i) {
            EXPECT_EQ(village.fields[i].fieldQuery, "id=" + std::to_string(i + 1));
            EXPECT_EQ(village.fields[i].type, "Iron Mine");
            EXPECT_EQ(village.fields[i].level, std::to_string(i + 1));
        }
    }
}

TEST(ParseResourceFields, NoMapGivesNoFields) {
    Village village;
    village.fields.resize(2);
    // The area itself is well formed, but without the map around it nothing is read, and the two
    // earlier fields go as well.
    ParseResourceFields(village, MapArea(5, "Woodcutter level 1"));
    EXPECT_TRUE(village.fields.empty());
}

TEST(ParseFieldDetails, ReadsTheFixtureBuildPage) {
    Village village;
    village.fields.resize(2);
    // The last argument is the index into fields, not the id in the field's query. Index 1 is
    // filled here, and the untouched field 0 is checked at the end.
    ParseFieldDetails(village, FixturePage("build_page.html"), 1);
    EXPECT_EQ(village.fields[1].production, "25");
    EXPECT_EQ(village.fields[1].upgradeCost, "Wood: 120|Clay: 95|Iron: 60|Wheat: 30");
    EXPECT_EQ(village.fields[1].upgradeTime, "0:08:20");
    EXPECT_EQ(village.fields[0].production, "");
}

TEST(ParseFieldDetails, PagesWithoutMarkers) {
    struct Case {
        const char* page;
        const char* production;
        const char* cost;
        const char* time;
    };
    // The four cost labels are written even when no figure is found, which gives "Wood: Clay:
    // Iron: Wheat: ". The bars between the costs appear only where the page has figures.
    // Production and time simply stay empty.
    const Case cases[] = {
        {"", "", "Wood: Clay: Iron: Wheat: ", ""},
        {"<th>Current</th><td><b>7</b></td>", "7", "Wood: Clay: Iron: Wheat: ", ""},
        {"<th>Current</th><b>5</b><b>Costs</b><img>1|<img>2|<img>3|<img>4 "
         "<img src=\"clock.gif\"> 1:00:00<br>",
         "5", "Wood: 1|Clay: 2|Iron: 3|Wheat: 4", "1:00:00"},
        // The cost list is looked for after the production row only.
        {"<b>Costs</b><img>1|<img>2|<img>3|<img>4 ", "", "Wood: Clay: Iron: Wheat: ", ""},
    };
    for (const Case& c : cases) {
        Village village;
        village.fields.resize(1);
        ParseFieldDetails(village, c.page, 0);
        EXPECT_EQ(village.fields[0].production, c.production) << c.page;
        EXPECT_EQ(village.fields[0].upgradeCost, c.cost) << c.page;
        EXPECT_EQ(village.fields[0].upgradeTime, c.time) << c.page;
    }
}

// Index 1 is the first one past the end of a single field. The largest size_t is tried too,
// because a check written as index + 1 <= size would wrap to 0 and let it through.
TEST(ParseFieldDetails, IndexOutOfRangeChangesNothing) {
    Village village;
    village.fields.resize(1);
    ParseFieldDetails(village, FixturePage("build_page.html"), 1);
    ParseFieldDetails(village, FixturePage("build_page.html"), static_cast<size_t>(-1));
    ASSERT_EQ(village.fields.size(), 1u);
    EXPECT_EQ(village.fields[0].production, "");
}

TEST(CurrentVillageId, TheVillageListsCurrentRowNamesThePagesVillage) {
    const std::string list =
        "<table id=\"village_list\"><tbody>\n<tr><td><a href=\"?newdid=301\">A</a></td></tr>\n"
        "<tr class=\"current\"><td class=\"dot\">*</td><td><a href=\"?newdid=302\">B</a></td>"
        "</tr>\n</tbody></table>\n";
    // The id must come from a link inside the row marked as current, and that row must lie inside
    // the village list. A link in the next row or a mark after the table gives an empty id. Digits
    // followed by other text are refused ("9x"), but digits that run to the end of the page are
    // taken as they stand ("77").
    const struct {
        const char* name;
        std::string page;
        const char* id;
    } cases[] = {
        {"MarkedRow", "<h1>B</h1>" + list, "302"},
        {"NoList", "<tr class=\"current\"><td><a href=\"?newdid=9\">x</a></td></tr>", ""},
        {"NoMark",
         "<table id=\"village_list\"><tr><td><a href=\"?newdid=9\">x</a></td></tr>"
         "</table>",
         ""},
        {"MarkAfterTheList",
         "<table id=\"village_list\"></table><tr class=\"current\"><a href=\"?newdid=9\">", ""},
        {"LinkInTheNextRow",
         "<table id=\"village_list\"><tr class=\"current\"><td>x</td></tr><tr><td><a "
         "href=\"?newdid=9\">y</a></td></tr></table>",
         ""},
        {"NotANumber", "<table id=\"village_list\"><tr class=\"current\"><a href=\"?newdid=9x\">",
         ""},
        {"CutShort", "<table id=\"village_list\"><tr class=\"current\"><a href=\"?newdid=77", "77"},
        {"SavedGamePage", FixturePage("resource_page.html"), ""},
    };
    // The short name labels a failure, as the page texts would be hard to tell apart.
    for (const auto& c : cases) EXPECT_EQ(CurrentVillageId(c.page), c.id) << c.name;
}
