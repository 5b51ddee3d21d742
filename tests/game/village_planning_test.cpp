/*
 * Checks how a village counts, searches and raises its resource fields, with no server or page
 * involved. WithFields builds a village from pairs of type and level, and Woodcutters gives the
 * five fields that several tests begin with. Levels are kept as text throughout, so the checks
 * cover both the number a level is read as and the text left in the field afterwards.
 */
#include <gtest/gtest.h>

#include "game/records.h"

namespace {
Village WithFields(const std::vector<std::pair<std::string, std::string>>& typeAndLevel) {
    Village v;
    int id = 1;
    for (const auto& [type, level] : typeAndLevel) {
        ResourceField f;
        f.type = type;
        f.level = level;
        // Numbers follow the order of the list from 1, so a test can tell by the query which field
        // was picked.
        f.fieldQuery = "id=" + std::to_string(id++);
        v.fields.push_back(f);
    }
    return v;
}

std::vector<std::string> Levels(const Village& v) {
    std::vector<std::string> levels;
    for (const ResourceField& f : v.fields) levels.push_back(f.level);
    return levels;
}

Village Woodcutters() {
    return WithFields({{"Woodcutter", "3"},
                       {"Woodcutter", "5"},
                       {"Clay Pit", "1"},
                       {"Woodcutter", "5"},
                       {"Woodcutter", "7"}});
}
}  // namespace

TEST(VillagePlanning, WoodcutterExample) {
    Village v = Woodcutters();
    EXPECT_EQ(v.CountFieldsOfType("Woodcutter"), 4);
    EXPECT_EQ(v.LowestLevelOfType("Woodcutter"), 3);  // Level offers 4 to 20
    EXPECT_EQ(v.CountFieldsBelowLevel("Woodcutter", 6), 3);

    v.RaiseFields("2", "6", "Woodcutter");
    // Fields nearest below the target go first: of the levels 3, 5 and 5, the two fives are raised
    // and the 3 stays.
    EXPECT_EQ(Levels(v), (std::vector<std::string>{"3", "6", "1", "6", "7"}));
    EXPECT_EQ(v.LowestLevelOfType("Woodcutter"), 3);
    EXPECT_EQ(v.CountFieldsBelowLevel("Woodcutter", 6), 1);
}

TEST(VillagePlanning, RaiseFieldsCounts) {
    struct Case {
        const char* count;
        const char* target;
        std::vector<std::string> levels;
    };
    // The woodcutters start at 3, 5, 5 and 7. With one field to raise, "06" counts as 6 and
    // replaces the first 5; with target 3 no level lies below it, so nothing changes.
    const Case cases[] = {
        {"3", "6", {"6", "6", "1", "6", "7"}},
        {"9", "6", {"6", "6", "1", "6", "7"}},  // only those below the target
        {"2000000000", "8", {"8", "8", "1", "8", "8"}},
        {"0", "6", {"3", "5", "1", "5", "7"}},
        {"-4", "6", {"3", "5", "1", "5", "7"}},
        {"x", "6", {"3", "5", "1", "5", "7"}},
        {"1", "06", {"3", "06", "1", "5", "7"}},  // the target text itself is stored
        {"1", "3", {"3", "5", "1", "5", "7"}},
    };
    for (const Case& c : cases) {
        Village v = Woodcutters();
        v.RaiseFields(c.count, c.target, "Woodcutter");
        EXPECT_EQ(Levels(v), c.levels) << c.count << " to " << c.target;
    }
}

TEST(VillagePlanning, LowestLevelNeverAboveTwenty) {
    EXPECT_EQ(WithFields({}).LowestLevelOfType("Woodcutter"), 20);
    EXPECT_EQ(WithFields({{"Woodcutter", "25"}}).LowestLevelOfType("Woodcutter"), 20);
    EXPECT_EQ(WithFields({{"Woodcutter", "-2"}}).LowestLevelOfType("Woodcutter"), -2);
    // The type must match to the last character, so the trailing blank leaves no matching field
    // and the result stays at 20.
    EXPECT_EQ(WithFields({{"Woodcutter ", "1"}}).LowestLevelOfType("Woodcutter"), 20);
}

TEST(VillagePlanning, PickFieldToRaise) {
    const Village v = Woodcutters();
    EXPECT_EQ(v.PickFieldToRaise("Woodcutter", 6).fieldQuery, "id=2");  // first on equal levels
    EXPECT_EQ(v.PickFieldToRaise("Woodcutter", 9).fieldQuery, "id=5");
    // The lowest woodcutter is at 3, which is not below 3, so a blank field with level "-1" comes
    // back.
    const ResourceField blank = v.PickFieldToRaise("Woodcutter", 3);
    EXPECT_EQ(blank.fieldQuery, "");
    EXPECT_EQ(blank.type, "");
    EXPECT_EQ(blank.level, "-1");
    EXPECT_EQ(v.PickFieldToRaise("Iron Mine", 20).level, "-1");
}

TEST(VillagePlanning, FindFieldByQueryIsExact) {
    const Village v = Woodcutters();
    ASSERT_TRUE(v.FindFieldByQuery("id=3").has_value());
    EXPECT_EQ(v.FindFieldByQuery("id=3")->type, "Clay Pit");
    EXPECT_FALSE(v.FindFieldByQuery("id=30").has_value());
    EXPECT_FALSE(v.FindFieldByQuery("id=").has_value());
    EXPECT_FALSE(v.FindFieldByQuery("").has_value());
}
