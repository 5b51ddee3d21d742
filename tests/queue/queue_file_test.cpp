/*
 * Checks the text form of a build queue in both directions against one small village. Saving turns
 * each item into one "UPDATE:<query>;" line per level step, and loading turns each such entry back
 * into a row with a count, type and target level. Rows don't name their field, so both directions
 * have to pick fields by the same rule, the first of the type in village order that is still below
 * the target. ItemsOf links the two halves for the round trip.
 */
#include "queue/queue_file.h"

#include <gtest/gtest.h>

namespace {
Village ExampleVillage() {
    Village v;
    // Village order matters here, as fields are picked in this order and not by lowest level: a
    // woodcutter item takes id=1 at level 2 before id=14 at level 0.
    const std::vector<std::vector<std::string>> fields = {{"id=1", "Woodcutter", "2"},
                                                          {"id=3", "Woodcutter", "1"},
                                                          {"id=14", "Woodcutter", "0"},
                                                          {"id=5", "Clay Pit", "1"},
                                                          {"id=6", "Clay Pit", "0"}};
    for (const auto& f : fields) {
        ResourceField field;
        field.fieldQuery = f[0];
        field.type = f[1];
        field.level = f[2];
        v.fields.push_back(field);
    }
    return v;
}

QueueItem Item(int32_t position, int32_t count, const std::string& type, const std::string& level) {
    QueueItem item;
    item.position = position;
    item.fieldCount = count;
    item.resourceType = type;
    item.targetLevel = level;
    return item;
}

/// Queue items as the editor adds loaded rows.
std::vector<QueueItem> ItemsOf(const LoadedQueue& loaded) {
    std::vector<QueueItem> items;
    // Positions count from 1 in row order. std::stoi throws when a row's number text doesn't start
    // with a number, which would end the test with an exception.
    for (const LoadedQueueRow& row : loaded.rows)
        items.push_back(Item(static_cast<int32_t>(items.size()) + 1, std::stoi(row.numberText),
                             row.typeText, row.levelText));
    return items;
}

const std::string ExampleFile = "UPDATE:id=1;\nUPDATE:id=3;\nUPDATE:id=3;\nUPDATE:id=5;\n";
}  // namespace

TEST(QueueFile, SaveWritesOneLinePerLevelStep) {
    // Two woodcutters to level 3 take id=1 (2 to 3, one line) and id=3 (1 to 3, two lines); one
    // clay pit to level 2 takes id=5 (1 to 2). That makes 4 lines of 13 bytes, 52 in all.
    const std::vector<QueueItem> queue = {Item(1, 2, "Woodcutter", "3"),
                                          Item(2, 1, "Clay Pit", "2")};
    const std::string text = QueueFileText(queue, ExampleVillage());
    EXPECT_EQ(text, ExampleFile);
    EXPECT_EQ(text.size(), 52u);
}

TEST(QueueFile, ReloadGivesTheSamePlanAndBytes) {
    const LoadedQueue loaded = ParseQueueFileText(ExampleFile, ExampleVillage());
    EXPECT_EQ(loaded.skippedEntries, 0);
    ASSERT_EQ(loaded.rows.size(), 4u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Woodcutter", "3"}, {"Woodcutter", "2"}, {"Woodcutter", "3"}, {"Clay Pit", "2"}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(loaded.rows[i].numberText, "1");
        EXPECT_EQ(loaded.rows[i].typeText, expected[i].first);
        EXPECT_EQ(loaded.rows[i].levelText, expected[i].second);
    }
    // The same bytes come out only if levels carry over from item to item: the third row,
    // Woodcutter 3, must find id=1 already at 3 and go on to id=3.
    EXPECT_EQ(QueueFileText(ItemsOf(loaded), ExampleVillage()), ExampleFile);
}

TEST(QueueFile, SaveEdgeCases) {
    struct Case {
        std::vector<QueueItem> queue;
        std::string expected;
    };
    // Counts of zero or less, an absent type and a level that is no number write nothing. A count
    // above the number of fields below the target takes just those there are: of the clay pits
    // only id=6 is below level 1, so two billion still gives one line.
    const Case cases[] = {
        {{}, ""},
        {{Item(1, 0, "Woodcutter", "5")}, ""},
        {{Item(1, -3, "Woodcutter", "5")}, ""},
        {{Item(1, 3, "Clay Pit", "2")},
         "UPDATE:id=5;\nUPDATE:id=6;\nUPDATE:id=6;\n"},  // only two below
        {{Item(1, 2000000000, "Clay Pit", "1")}, "UPDATE:id=6;\n"},
        {{Item(1, 1, "Iron Mine", "9")}, ""},
        {{Item(1, 1, "Woodcutter", "x")}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(QueueFileText(c.queue, ExampleVillage()), c.expected);
}

TEST(QueueFile, AbsurdLevelsWriteABoundedFile) {
    Village v = ExampleVillage();
    // The gap of 4,000,000,000 levels doesn't fit a 32-bit signed integer. The text ends after
    // 1000 lines of 13 bytes, so neither the subtraction nor the file size may follow the raw
    // levels.
    v.fields[0].level = "-2000000000";
    const std::string text = QueueFileText({Item(1, 1, "Woodcutter", "2000000000")}, v);
    EXPECT_EQ(text.size(), 1000u * 13u);
}

TEST(QueueFile, LoadEdgeCases) {
    struct Case {
        const char* text;
        size_t rows;
        int skipped;
    };
    // An entry counts as skipped only once its ';' is there and its query names no field of the
    // village; text without a complete ':' to ';' stretch gives neither a row nor a count. Line
    // feeds aren't needed between entries.
    const Case cases[] = {
        {"", 0, 0},
        {"UPDATE id=1;\n", 0, 0},                 // no ':'
        {"UPDATE:id=1\n", 0, 0},                  // ':' without ';'
        {"UPDATE:id=1;", 1, 0},                   // no final LF
        {"X:id=1;", 1, 0},                        // text before ':' is not examined
        {"UPDATE:id=1;\nUPDATE:id=3", 1, 0},      // the unfinished entry is dropped
        {"UPDATE:id=99;\nUPDATE:id=1;\n", 1, 1},  // unknown field skipped and counted
        {"UPDATE:;\n", 0, 1},                     // empty query
        {"UPDATE:id=1;UPDATE:id=1;trailing", 2, 0},
        {"::;", 0, 1},
    };
    for (const Case& c : cases) {
        const LoadedQueue loaded = ParseQueueFileText(c.text, ExampleVillage());
        EXPECT_EQ(loaded.rows.size(), c.rows) << c.text;
        EXPECT_EQ(loaded.skippedEntries, c.skipped) << c.text;
    }
}

TEST(QueueFile, LoadedStepsRiseAndApplyToTheFirstEqualField) {
    // Rows carry type and level, not the field: a step reaching a level that an
    // earlier field of the type also lacks raises that earlier field.
    const LoadedQueue loaded =
        ParseQueueFileText("UPDATE:id=6;\nUPDATE:id=6;\nUPDATE:id=6;\n", ExampleVillage());
    // Raising id=6 itself on each line would give levels 1, 2 and 3; the last row's 2 shows that
    // the second step went to id=5.
    ASSERT_EQ(loaded.rows.size(), 3u);
    EXPECT_EQ(loaded.rows[0].levelText, "1");  // id=6 from 0 to 1
    EXPECT_EQ(loaded.rows[1].levelText, "2");  // applied to id=5, also at 1; id=6 stays at 1
    EXPECT_EQ(loaded.rows[2].levelText, "2");  // id=6 from 1 to 2
    for (const LoadedQueueRow& row : loaded.rows) EXPECT_EQ(row.typeText, "Clay Pit");
}
