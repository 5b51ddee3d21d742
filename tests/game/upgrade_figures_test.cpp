/*
 * Follows the upgrade figures from the build page to the table the player sees. ParseFieldDetails
 * turns costs and duration into optional numbers, where an empty one means unknown and differs
 * from a real 0. FirstStepOf and FirstStepToward choose the field to raise next, and the step
 * texts show a dash for what is not known. UpgradeRows puts this together with the stocks to tell
 * when each step can be paid. The parser tests start from page text, while the later ones build
 * their fields directly.
 */
#include <gtest/gtest.h>

#include "fixture_pages.h"
#include "game/figure_text.h"
#include "game/resource_parser.h"
#include "game/upgrade_rows.h"
#include "game/upgrade_step.h"

namespace {
using Cost = std::array<std::optional<int64_t>, 4>;

/// A build page with the given cost figures and the text after the clock icon.
std::string BuildPage(const std::string& wood, const std::string& clay, const std::string& iron,
                      const std::string& wheat, const std::string& duration) {
    // The production row comes first because the cost list is looked for only after it, and the
    // duration only after the list. Without the leading row the costs would stay unknown in each
    // case.
    return "<th>Current production:</th><td><b>5</b></td><p><b>Costs</b>:<br><img class=\"r1\">" +
           wood + "|<img class=\"r2\">" + clay + "|<img class=\"r3\">" + iron +
           "|<img class=\"r4\">" + wheat + " | <img src=\"img/clock.gif\"> " + duration + "<br>";
}

/// The page up to and including the marker.
std::string CutAfter(const std::string& page, const std::string& marker) {
    // The marker must occur in the page. If it did not, npos plus its length would wrap round and
    // leave only a few characters from the start.
    return page.substr(0, page.find(marker) + marker.size());
}

ResourceField ParsedField(const std::string& page, const std::string& level = "2") {
    Village village;
    village.fields.resize(1);
    // The level must be set before the page is read, because the parser notes it in readAtLevel
    // next to the figures.
    village.fields[0].level = level;
    ParseFieldDetails(village, page, 0);
    return village.fields[0];
}

ResourceField Field(const std::string& type, int id, const std::string& level, Cost cost,
                    std::optional<int64_t> seconds) {
    ResourceField field;
    field.type = type;
    field.fieldQuery = "id=" + std::to_string(id);
    field.level = level;
    // The figures are marked as read at the field's present level, so they count as valid until
    // the level changes.
    field.upgrade = {cost, seconds, level};
    return field;
}
}  // namespace

TEST(ParseFieldDetails, FixtureBuildPageGivesNumbers) {
    const ResourceField field = ParsedField(FixturePage("build_page.html"));
    EXPECT_EQ(field.upgrade.cost, (Cost{120, 95, 60, 30}));
    // The duration 0:08:20 is 8 * 60 + 20 = 500 seconds. Text and number are kept side by side, so
    // both are checked.
    EXPECT_EQ(field.upgrade.seconds, 500);
    EXPECT_EQ(field.upgrade.readAtLevel, "2");
    EXPECT_EQ(field.upgradeCost, "Wood: 120|Clay: 95|Iron: 60|Wheat: 30");
    EXPECT_EQ(field.upgradeTime, "0:08:20");
}

TEST(ParseFieldDetails, DamagedPagesLeaveUnknownPartsUnknown) {
    struct Case {
        const char* what;
        std::string page;
        Cost cost;
        std::optional<int64_t> seconds;
    };
    // Each figure stands alone: a missing, signed or grouped one is unknown while its neighbours
    // are still read. A figure too large for 64 bits becomes INT64_MAX instead of wrapping, and
    // 5000000000 shows that 32 bits would not do. Hours may pass 24, so 100:00:00 gives 360000,
    // but minutes above 59 spoil the whole duration. In the cut page only the first figure is
    // followed by its bar, and only that one is known.
    const Case cases[] = {
        {"empty page", "", {}, std::nullopt},
        // The duration is looked for after the cost list only, as its text is.
        {"no cost list",
         "<th>Current</th><b>5</b><img>1|<img>2|<img>3|<img>4 <img "
         "src=\"clock.gif\"> 0:01:00<",
         {},
         std::nullopt},
        {"figure missing",
         BuildPage("", "95", "60", "30", "1:00:00"),
         {std::nullopt, 95, 60, 30},
         3600},
        {"figure not a number",
         BuildPage("many", "95", "?", "30", "1:00:00"),
         {std::nullopt, 95, std::nullopt, 30},
         3600},
        {"grouped figure is ambiguous",
         BuildPage("1.200", "1,500", "60", "30", "12:00:00"),
         {std::nullopt, std::nullopt, 60, 30},
         43200},
        {"negative figure",
         BuildPage("-5", "95", "60", "30", "0:00:59"),
         {std::nullopt, 95, 60, 30},
         59},
        {"zero is a real figure", BuildPage("0", "0", "0", "0", "0:00:00"), {0, 0, 0, 0}, 0},
        {"wide figures",
         BuildPage("5000000000", "95", "60", "99999999999999999999", "100:00:00"),
         {5000000000, 95, 60, INT64_MAX},
         360000},
        {"duration unreadable", BuildPage("1", "2", "3", "4", "soon"), {1, 2, 3, 4}, std::nullopt},
        {"duration with bad minutes",
         BuildPage("1", "2", "3", "4", "0:61:00"),
         {1, 2, 3, 4},
         std::nullopt},
        {"duration without seconds",
         BuildPage("1", "2", "3", "4", "0:08"),
         {1, 2, 3, 4},
         std::nullopt},
        {"page cut inside the list",
         CutAfter(BuildPage("1", "2", "3", "4", "1:00:00"), "r2\">"),
         {1, std::nullopt, std::nullopt, std::nullopt},
         std::nullopt},
    };
    for (const Case& c : cases) {
        const ResourceField field = ParsedField(c.page);
        EXPECT_EQ(field.upgrade.cost, c.cost) << c.what;
        EXPECT_EQ(field.upgrade.seconds, c.seconds) << c.what;
    }
}

TEST(ParseFieldDetails, ReadingAgainReplacesTheFigures) {
    Village village;
    village.fields.resize(1);
    ParseFieldDetails(village, FixturePage("build_page.html"), 0);
    // The second page has no figures at all, so numbers left from the first would be passed off as
    // current.
    ParseFieldDetails(village, "<html>no build page</html>", 0);
    EXPECT_EQ(village.fields[0].upgrade.cost, Cost{});
    EXPECT_FALSE(village.fields[0].upgrade.seconds);
}

TEST(FigureText, NumbersAndDurations) {
    EXPECT_EQ(ReadWholeNumber("  -45"), -45);
    // Text after the digits is ignored in a whole number, whereas a duration must end after its
    // seconds apart from blanks.
    EXPECT_EQ(ReadWholeNumber("750 of"), 750);
    EXPECT_EQ(ReadWholeNumber(""), std::nullopt);
    EXPECT_EQ(ReadWholeNumber("-"), std::nullopt);
    // A count takes no sign, not even a plus.
    EXPECT_EQ(ReadCountNumber("+5"), std::nullopt);
    EXPECT_EQ(ReadDurationSeconds(" 0:08:20 "), 500);
    // That is 123 * 3600 + 1 seconds.
    EXPECT_EQ(ReadDurationSeconds("123:00:01"), 442801);
    EXPECT_EQ(ReadDurationSeconds("0:08:20x"), std::nullopt);
    // Thirteen digits of hours are refused, although the seconds would still fit in 64 bits.
    EXPECT_EQ(ReadDurationSeconds("1234567890123:00:00"), std::nullopt);
}

TEST(UpgradeStep, FirstStepOfTakesTheLowestField) {
    Village village;
    // Two Woodcutters share the lowest level 3, and the earlier one in the list wins. The Clay Pit
    // is lower still at 0 but has another type, so it must not be chosen.
    village.fields = {Field("Woodcutter", 1, "5", {10, 20, 30, 40}, 100),
                      Field("Woodcutter", 2, "3", {1, 2, 3, 4}, 61),
                      Field("Woodcutter", 3, "3", {7, 7, 7, 7}, 7),
                      Field("Clay Pit", 4, "0", {}, std::nullopt)};
    const std::optional<UpgradeStep> step = FirstStepOf(village, "Woodcutter");
    ASSERT_TRUE(step);
    EXPECT_EQ(step->field.fieldQuery, "id=2");
    EXPECT_EQ(step->nextLevel, "4");
    // Without stocks read from the page the resources get plain names.
    EXPECT_EQ(StepCostText(step->figures, {}), "Wood 1 \u00b7 Clay 2 \u00b7 Iron 3 \u00b7 Wheat 4");
    // 61 seconds are split into one minute and one second.
    EXPECT_EQ(StepTimeText(step->figures), "1 min 1 s");
    EXPECT_FALSE(FirstStepOf(village, "Iron Mine"));
    const std::optional<UpgradeStep> clay = FirstStepOf(village, "Clay Pit");
    ASSERT_TRUE(clay);
    // With all four costs unknown the text is a single dash, not four names with a dash each.
    EXPECT_EQ(StepCostText(clay->figures, {}), "-");
    EXPECT_EQ(StepTimeText(clay->figures), "-");
}

TEST(UpgradeStep, RaisedFieldHasNoKnownCost) {
    Village village;
    // Unlike FirstStepOf, the search toward a level wants the highest field that is still below
    // it: for 6 that is the field at 5, not the one at 3.
    village.fields = {Field("Woodcutter", 1, "5", {10, 20, 30, 40}, 100),
                      Field("Woodcutter", 2, "3", {1, 2, 3, 4}, 61)};
    // The row raising to 6 starts with the highest field below 6.
    std::optional<UpgradeStep> step = FirstStepToward(village, "Woodcutter", 6);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->field.fieldQuery, "id=1");
    // The names are the game's own, as the page's stocks give them.
    const std::vector<ResourceStock> stocks = {
        {"Lumber", "", "", ""}, {"Clay", "", "", ""}, {"Iron", "", "", ""}, {"Crop", "", "", ""}};
    EXPECT_EQ(StepCostText(step->figures, stocks),
              "Lumber 10 \u00b7 Clay 20 \u00b7 Iron 30 \u00b7 Crop 40");
    // Field 1 now stands at 6, but its figures still carry readAtLevel "5". That mismatch is what
    // makes them unknown for the next step.
    village.RaiseFields("1", "6", "Woodcutter");
    step = FirstStepToward(village, "Woodcutter", 8);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->field.fieldQuery, "id=1");
    EXPECT_EQ(step->nextLevel, "7");
    EXPECT_EQ(StepCostText(step->figures, stocks), "-");  // the page told the cost of 5 -> 6 only
    // The fields are now at 6 and 3, and a field already at the wanted level is not below it, so
    // there is no step.
    EXPECT_FALSE(FirstStepToward(village, "Woodcutter", 3));
    // When only some costs are known the four places stay, with a dash for each gap. Only one
    // stock is passed, so the first name is the game's and the other three are the plain ones.
    EXPECT_EQ(StepCostText({{1, std::nullopt, 3, std::nullopt}, std::nullopt, ""}, {stocks[0]}),
              "Lumber 1 \u00b7 Clay - \u00b7 Iron 3 \u00b7 Wheat -");
}

TEST(UpgradeRows, OneRowPerFieldWithItsState) {
    Village village;
    // Each stock holds 100 of 800, so a cost of 100 can be paid at once and 101 is one unit short.
    // The rows below differ in which resource is short and whether it can ever be reached.
    village.stocks = {{"Wood", "60", "100", "800"},
                      {"Clay", "60", "100", "800"},
                      {"Iron", "0", "100", "800"},
                      {"Wheat", "60", "100", "800"}};
    village.fields = {Field("Woodcutter", 1, "5", {100, 100, 100, 100}, 500),
                      Field("Clay Pit", 2, "1", {101, 100, 100, 100}, 3600),
                      Field("Iron Mine", 3, "2", {100, 100, 101, 100}, 60),
                      Field("Wheat Field", 4, "9", {100, 100, 100, 900}, 1),
                      Field("Woodcutter", 5, "10", {}, std::nullopt)};
    // The second argument is the present time in minutes since midnight, here 14:00, from which
    // the clock time in the last column is counted.
    const std::vector<UpgradeRow> rows = UpgradeRows(village, 14 * 60);
    ASSERT_EQ(rows.size(), 5u);
    using Cells = std::array<std::string, 8>;
    EXPECT_EQ(RowCells(rows[0]), (Cells{"Woodcutter (Field 1)", "5 -> 6", "100", "100", "100",
                                        "100", "8 min 20 s", "now"}));
    // One Clay Pit unit of Wood is missing, and 60 an hour bring it in one minute, hence 14:01.
    EXPECT_EQ(RowCells(rows[1]), (Cells{"Clay Pit (Field 2)", "1 -> 2", "101", "100", "100", "100",
                                        "1 h", "in 1 min (at 14:01)"}));
    // Iron is one short and its production is 0, so waiting does not help.
    EXPECT_EQ(rows[2].affordable, "never at this production");
    // The Wheat cost of 900 is above the capacity of 800. Production is positive here, so the
    // storage has to be checked as well as the rate.
    EXPECT_EQ(rows[3].affordable, "not with this storage");
    // Without figures the field still gets its row and its next level, but nothing can be said
    // about when it can be paid, so that cell is a dash too.
    EXPECT_EQ(RowCells(rows[4]),
              (Cells{"Woodcutter (Field 5)", "10 -> 11", "-", "-", "-", "-", "-", "-"}));
}
