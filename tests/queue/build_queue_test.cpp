// The build queue's rules without a display: rows, positions, the plan and the choices.
#include "queue/build_queue.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
using Texts = std::vector<std::string>;

ResourceField Field(const std::string& type, const std::string& query, const std::string& level) {
    ResourceField field;
    field.type = type;
    field.fieldQuery = query;
    field.level = level;
    return field;
}

/// Woodcutters at 3, 5, 5 and 7, a clay pit at 20 and an iron mine at 0.
Village PlanningVillage() {
    Village village;
    village.fields = {Field("Woodcutter", "id=1", "3"), Field("Woodcutter", "id=2", "5"),
                      Field("Woodcutter", "id=3", "5"), Field("Woodcutter", "id=4", "7"),
                      Field("Clay Pit", "id=5", "20"),  Field("Iron Mine", "id=6", "0")};
    return village;
}

// Reads the plan, not the village as built, and keeps the order of the village's fields, so a test
// can tell which field was raised.
Texts Levels(const BuildQueue& queue, const std::string& type) {
    Texts levels;
    for (const ResourceField& f : queue.Planned().fields)
        if (f.type == type) levels.push_back(f.level);
    return levels;
}

// Both ends are included; Range(1, 1) is the single text "1".
Texts Range(int first, int last) {
    Texts texts;
    for (int n = first; n <= last; ++n) texts.push_back(std::to_string(n));
    return texts;
}
}  // namespace

TEST(BuildQueue, StartsEmptyWithThePlanAsTheVillage) {
    const BuildQueue queue(PlanningVillage());
    EXPECT_TRUE(queue.Empty());
    EXPECT_EQ(queue.RowCount(), 0);
    EXPECT_EQ(queue.LeftOutFields(), 0);
    EXPECT_EQ(Levels(queue, "Woodcutter"), (Texts{"3", "5", "5", "7"}));
    EXPECT_EQ(queue.FileText(), "");
}

TEST(BuildQueue, AddAppendsNumberedRowsAndRaisesTheHighestFieldsBelowTheLevel) {
    BuildQueue queue(PlanningVillage());
    // The arguments are count, target level and type, as text. Below 6 lie 3, 5 and 5; the two
    // highest of them are raised and the 3 stays.
    queue.Add("2", "6", "Woodcutter");
    EXPECT_EQ(Levels(queue, "Woodcutter"), (Texts{"3", "6", "6", "7"}));
    // Three are asked for but one qualifies. Fields at or above the target are left alone, never
    // lowered.
    queue.Add("3", "4", "Woodcutter");  // only the 3 is below 4
    EXPECT_EQ(Levels(queue, "Woodcutter"), (Texts{"4", "6", "6", "7"}));
    queue.Add("x", "9", "Iron Mine");  // no number: a row that raises nothing
    EXPECT_EQ(Levels(queue, "Iron Mine"), (Texts{"0"}));
    ASSERT_EQ(queue.RowCount(), 3);
    // Positions count from 1, while Items() and Remove count from 0.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(queue.Items()[k].position, k + 1);
    EXPECT_EQ(queue.Items()[0].fieldCount, 2);
    EXPECT_EQ(queue.Items()[0].resourceType, "Woodcutter");
    EXPECT_EQ(queue.Items()[0].targetLevel, "6");
    EXPECT_EQ(queue.Items()[2].fieldCount, 0);
}

TEST(BuildQueue, RemoveRenumbersAndReplansFromTheRemainingRows) {
    BuildQueue queue(PlanningVillage());
    queue.Add("1", "4", "Woodcutter");  // 3 -> 4
    queue.Add("1", "8", "Woodcutter");  // 7 -> 8
    queue.Add("1", "2", "Iron Mine");
    queue.Add("2", "6", "Woodcutter");  // both 5s -> 6
    // Drops the row that took 7 to 8. The plan is worked out again from the village's own levels,
    // so that field is back at 7 while the later row still takes both 5s to 6.
    ASSERT_TRUE(queue.Remove(1));
    ASSERT_EQ(queue.RowCount(), 3);
    EXPECT_EQ(queue.Items()[1].resourceType, "Iron Mine");
    for (int k = 0; k < 3; ++k) EXPECT_EQ(queue.Items()[k].position, k + 1);
    EXPECT_EQ(Levels(queue, "Woodcutter"), (Texts{"4", "6", "6", "7"}));

    // With three rows, 3 is the first index past the end. A bad index returns false and leaves the
    // rows as they are.
    for (int bad : {-1, 3, 1000}) {
        EXPECT_FALSE(queue.Remove(bad)) << bad;
        EXPECT_EQ(queue.RowCount(), 3);
    }
}

TEST(BuildQueue, RowsAreVisitedWithThePlanBeforeThem) {
    BuildQueue queue(PlanningVillage());
    queue.Add("1", "4", "Woodcutter");  // 3 -> 4
    queue.Add("2", "6", "Woodcutter");  // both 5s -> 6
    std::vector<int> positions;
    std::vector<Texts> plans;
    // The callback gets the plan as it stands before its row takes effect: row 1 sees the
    // village's own levels, row 2 sees the 3 already at 4.
    queue.VisitRows([&](const QueueItem& item, const Village& before) {
        positions.push_back(item.position);
        Texts levels;
        for (const ResourceField& f : before.fields)
            if (f.type == "Woodcutter") levels.push_back(f.level);
        plans.push_back(levels);
    });
    EXPECT_EQ(positions, (std::vector<int>{1, 2}));
    EXPECT_EQ(plans, (std::vector<Texts>{{"3", "5", "5", "7"}, {"4", "5", "5", "7"}}));
}

TEST(BuildQueue, SaveAndLoadGiveBackThePlan) {
    BuildQueue queue(PlanningVillage());
    queue.Add("2", "6", "Woodcutter");
    queue.Add("1", "2", "Iron Mine");
    const std::string file = queue.FileText();
    // The text holds one entry for each single level gained, not one per row. Taking two fields
    // from 5 to 6 gives one entry each; taking the iron mine from 0 to 2 repeats id=6 twice.
    EXPECT_EQ(file, "UPDATE:id=2;\nUPDATE:id=3;\nUPDATE:id=6;\nUPDATE:id=6;\n");

    BuildQueue loaded(PlanningVillage());
    loaded.Add("1", "20", "Woodcutter");  // replaced by the load
    // No field has id=99, so that entry makes no row and is what the returned 1 counts. The other
    // four entries become a row each, so two saved rows come back as four with the same plan.
    EXPECT_EQ(loaded.Load(file + "UPDATE:id=99;\n"), 1);
    ASSERT_EQ(loaded.RowCount(), 4);
    EXPECT_EQ(loaded.Planned().fields[0].level, "3");
    EXPECT_EQ(Levels(loaded, "Woodcutter"), Levels(queue, "Woodcutter"));
    EXPECT_EQ(Levels(loaded, "Iron Mine"), (Texts{"2"}));
    EXPECT_EQ(loaded.FileText(), file);
}

TEST(BuildQueue, ChoicesFollowThePlannedLevels) {
    BuildQueue queue(PlanningVillage());
    // Levels run from one above the type's lowest planned level up to 20, whatever level is passed
    // along. Numbers run up to the count of fields below the chosen level, or of all the type's
    // fields when no level is chosen; that is why the clay pit at 20 offers a number but no level.
    const struct {
        std::string type;
        std::string level;
        Texts levels;
        Texts numbers;
    } cases[] = {
        {"Woodcutter", "", Range(4, 20), Range(1, 4)},
        {"Woodcutter", "6", Range(4, 20), Range(1, 3)},  // levels 3, 5 and 5 are below 6
        {"Woodcutter", "3", Range(4, 20), {}},
        {"Clay Pit", "", {}, Range(1, 1)},  // its only field is at 20
        {"Wheat Field", "", {}, {}},        // the village has none
        {"", "6", {}, {}},                  // no type: no level and no number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type + "/" + c.level);
        EXPECT_EQ(queue.LevelsFor(c.type), c.levels);
        EXPECT_EQ(queue.NumbersFor(c.type, c.level), c.numbers);
    }
    // The plan is now 3, 6, 6 and 7. The lowest is still 3, so the levels stay the same, but only
    // that field is below 6, which leaves the single number 1.
    queue.Add("2", "6", "Woodcutter");
    EXPECT_EQ(queue.LevelsFor("Woodcutter"), Range(4, 20));
    EXPECT_EQ(queue.NumbersFor("Woodcutter", "6"), Range(1, 1));
}

TEST(BuildQueue, NumbersNeverExceedTheOfferedChoices) {
    Village village;
    for (int i = 1; i <= 30; ++i)
        village.fields.push_back(Field("Woodcutter", "id=" + std::to_string(i), "0"));
    const BuildQueue queue(village);
    // All 30 fields could be raised, but the offered numbers stop at 18.
    EXPECT_EQ(queue.NumbersFor("Woodcutter", ""), Range(1, 18));
}

TEST(BuildQueue, UnsavedRowsFollowEditsSavesAndLoads) {
    BuildQueue queue(PlanningVillage());
    EXPECT_FALSE(queue.HasUnsavedRows());  // a fresh queue has nothing to lose
    const std::string twoRows = "UPDATE:id=6;\nUPDATE:id=1;\n";
    // The steps share one queue and each starts from what the previous one left, so their order
    // matters. The state is a comparison with the rows last saved or loaded, not a flag set by
    // edits: removing the row added after a save makes the queue count as saved again. A load sets
    // a new baseline even when it finds no entries.
    const struct {
        const char* step;
        std::function<void()> run;
        bool unsaved;
    } steps[] = {
        {"add", [&] { queue.Add("1", "4", "Woodcutter"); }, true},
        {"save", [&] { queue.MarkSaved(); }, false},
        {"add after save", [&] { queue.Add("1", "2", "Iron Mine"); }, true},
        {"remove the added row", [&] { queue.Remove(1); }, false},  // back to the saved rows
        {"add again", [&] { queue.Add("1", "9", "Woodcutter"); }, true},
        {"set active", [&] { queue.MarkSaved(); }, false},
        {"remove a saved row", [&] { queue.Remove(0); }, true},
        {"remove nothing", [&] { queue.Remove(5); }, true},
        {"load", [&] { queue.Load(twoRows); }, false},
        {"edit a loaded row away", [&] { queue.Remove(0); }, true},
        {"load a file without entries", [&] { queue.Load("no entries"); }, false},
        {"add to the empty load", [&] { queue.Add("1", "6", "Woodcutter"); }, true},
        {"remove the last row", [&] { queue.Remove(0); }, false},  // nothing left to lose
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.run();
        EXPECT_EQ(queue.HasUnsavedRows(), s.unsaved);
    }
}

TEST(BuildQueue, RemoveRowsTakesEachSelectedRowOnceAndRenumbersTheRest) {
    BuildQueue queue(PlanningVillage());
    queue.Add("1", "4", "Woodcutter");
    queue.Add("1", "1", "Iron Mine");
    queue.Add("1", "8", "Woodcutter");
    queue.Add("1", "2", "Iron Mine");
    EXPECT_FALSE(queue.RemoveRows({}));
    // The valid index 1 is not removed either: the selection is checked as a whole before anything
    // changes.
    EXPECT_FALSE(queue.RemoveRows({1, 4}));  // one is no row: nothing goes
    EXPECT_EQ(queue.RowCount(), 4);
    // Indexes may come unordered and repeated, and all refer to the rows as they stood before the
    // call. Rows 0 and 3 go, so the 3 is no longer raised to 4 and the iron mine ends at 1.
    EXPECT_TRUE(queue.RemoveRows({3, 0, 3}));
    ASSERT_EQ(queue.RowCount(), 2);
    EXPECT_EQ(queue.Items()[0].targetLevel, "1");
    EXPECT_EQ(queue.Items()[1].targetLevel, "8");
    for (int k = 0; k < 2; ++k) EXPECT_EQ(queue.Items()[k].position, k + 1);
    EXPECT_EQ(Levels(queue, "Woodcutter"), (Texts{"3", "5", "5", "8"}));
    EXPECT_EQ(Levels(queue, "Iron Mine"), (Texts{"1"}));
}

TEST(BuildQueue, FieldsRaisedByNameTheFieldsARowPicks) {
    const Village village = PlanningVillage();
    std::vector<std::string> queries;
    // The row is position, count, type and target level. The returned fields carry the level they
    // have in the given village, so 5 and not the target 6. A target of 20 picks nothing when the
    // clay pit is already there.
    for (const ResourceField& f : FieldsRaisedBy({1, 2, "Woodcutter", "6"}, village))
        queries.push_back(f.fieldQuery + "@" + f.level);
    EXPECT_EQ(queries, (Texts{"id=2@5", "id=3@5"}));
    EXPECT_TRUE(FieldsRaisedBy({1, 2, "Clay Pit", "20"}, village).empty());
}

// A row may pass its neighbour only when both still raise the same fields to the
// same levels; otherwise the one that builds on the other's levels stays after it.
TEST(BuildQueue, MoveSwapsIndependentRowsAndRefusesOneThatBuildsOnItsNeighbour) {
    struct Case {
        const char* what;
        std::vector<QueueItem> rows;  // position, count, type, level
        // index counts from 0, although the refusal text uses the positions from 1. A step of -1
        // moves the row up, 1 moves it down.
        int index, step;
        bool moves;
        std::string refusal;
    };
    // In the case with targets 6 and 7, row 1 takes Field 2 from 5 to 6, then row 2 takes it on to
    // 7 along with the other 5. Swapped, row 2 would take both 5s and leave row 1 the 3, ending at
    // 6, 7, 7, 7 instead of 3, 7, 7, 7. An empty refusal with no move means the step led to no
    // neighbouring row.
    const std::vector<Case> cases = {
        {"other types", {{1, 1, "Woodcutter", "8"}, {2, 1, "Iron Mine", "3"}}, 1, -1, true, ""},
        {"other fields of one type",
         {{1, 1, "Woodcutter", "4"}, {2, 1, "Woodcutter", "8"}},  // 3 -> 4, then 7 -> 8
         0,
         1,
         true,
         ""},
        {"raises what the row before raised",
         {{1, 1, "Woodcutter", "8"}, {2, 1, "Woodcutter", "9"}},  // 7 -> 8 -> 9
         1,
         -1,
         false,
         "Row 2 builds on row 1 (both raise Woodcutter (Field 4)), so it cannot come before it."},
        {"the same refusal moving the earlier row down",
         {{1, 1, "Woodcutter", "8"}, {2, 1, "Woodcutter", "9"}},
         0,
         1,
         false,
         "Row 2 builds on row 1 (both raise Woodcutter (Field 4)), so it cannot come before it."},
        {"would take the fields the row before picks",
         {{1, 1, "Woodcutter", "6"}, {2, 2, "Woodcutter", "7"}},  // 5 -> 6 -> 7, 5 -> 7
         1,
         -1,
         false,
         "Row 2 builds on row 1 (both raise Woodcutter (Field 2)), so it cannot come before it."},
        {"beyond the first row", {{1, 1, "Woodcutter", "8"}}, 0, -1, false, ""},
        {"beyond the last row", {{1, 1, "Woodcutter", "8"}}, 0, 1, false, ""},
        {"not a neighbour", {{1, 1, "Woodcutter", "8"}, {2, 1, "Iron Mine", "3"}}, 0, 2, false, ""},
    };
    for (const Case& c : cases) {
        BuildQueue queue(PlanningVillage());
        for (const QueueItem& row : c.rows)
            queue.Add(std::to_string(row.fieldCount), row.targetLevel, row.resourceType);
        const Village planBefore = queue.Planned();
        // Sets the baseline, so that HasUnsavedRows after the move tells whether the order
        // changed. A swap counts as an edit even though the planned levels stay equal.
        queue.MarkSaved();
        const RowMove move = queue.Move(c.index, c.step);
        EXPECT_EQ(move.moved, c.moves) << c.what;
        EXPECT_EQ(move.refusal, c.refusal) << c.what;
        EXPECT_EQ(queue.HasUnsavedRows(), c.moves) << c.what;
        // Moved or not, the plan ends where it did, and the rows are numbered in order.
        EXPECT_EQ(queue.Planned().fields.size(), planBefore.fields.size());
        for (size_t f = 0; f < planBefore.fields.size(); ++f)
            EXPECT_EQ(queue.Planned().fields[f].level, planBefore.fields[f].level) << c.what;
        for (int k = 0; k < queue.RowCount(); ++k) EXPECT_EQ(queue.Items()[k].position, k + 1);
        if (c.moves) {
            // The moved row is recognised at its new index by its target level, which works
            // because the two rows in each moving case have different targets.
            EXPECT_EQ(queue.Items()[c.index + c.step].targetLevel, c.rows[c.index].targetLevel)
                << c.what;
        }
    }
}
