/*
 * Checks which notices successive readings of a village produce, and how the cost of the build
 * queue's first step is found. Most cases take a village where nothing is near, change a stock's
 * text and pass it to a WatchEvents object. That object remembers between calls what it has told,
 * so a repeated call must stay silent and a test needing a clean start makes a new one. The time
 * goes in as minutes of the day: 600 is 10:00, and 15 minutes later reads 10:15.
 */
#include "session/watch_events.h"

#include <gtest/gtest.h>

namespace {

/// Wood 100/800 at +60/h, Clay, Iron likewise, Wheat 500/800 at +10/h: nothing near.
Village QuietVillage() {
    Village village;
    village.name = "Hadrian";
    // The values are name, production per hour, amount and capacity, in that order. With 700
    // missing at 60 an hour, the store is 11 h 40 min from full.
    for (const char* name : {"Wood", "Clay", "Iron", "Wheat"})
        village.stocks.push_back({name, "60", "100", "800"});
    village.stocks[3] = {"Wheat", "10", "500", "800"};
    return village;
}

std::vector<std::string> Bodies(const std::vector<WatchNotice>& notices) {
    std::vector<std::string> bodies;
    for (const WatchNotice& notice : notices) bodies.push_back(notice.body);
    return bodies;
}

// The other three costs are 10, below every stock of the quiet village, so wood alone decides
// whether the step can be paid.
QueueStepCost Step(const std::string& label, int64_t wood) { return {label, {wood, 10, 10, 10}}; }

}  // namespace

TEST(WatchEvents, StoreFullWithinFifteenMinutesOrFullIsToldOnce) {
    // At 60 an hour, 785 of 800 lacks 15 minutes and is told, while 784 lacks 16 and is not. A
    // full store that does not grow, a falling one and an amount that is no number stay silent.
    const struct {
        const char* amount;
        const char* production;
        std::vector<std::string> bodies;
    } cases[] = {
        {"785", "60", {"The Wood store of Hadrian will be full in 15 min (at 10:15)."}},
        {"784", "60", {}},
        {"800", "60", {"The Wood store of Hadrian is full."}},
        {"800", "0", {}},
        {"799", "-60", {}},
        {"x", "60", {}},
    };
    for (const auto& c : cases) {
        Village village = QuietVillage();
        village.stocks[0].amount = c.amount;
        village.stocks[0].production = c.production;
        WatchEvents events(village.name);
        EXPECT_EQ(Bodies(events.Check(village, std::nullopt, 600)), c.bodies) << c.amount;
        // The same village a minute later: a notice already given is not repeated, and a silent
        // case stays silent.
        EXPECT_TRUE(events.Check(village, std::nullopt, 601).empty()) << c.amount;
    }
}

// One object sees all the readings. 760 lies outside the 15 minutes that raise the notice but
// still too near to forget it; 700 is far enough for the next full store to count as new.
TEST(WatchEvents, FullStoreIsToldAgainOnlyOnceItClearlyEmptied) {
    Village village = QuietVillage();
    village.stocks[1].amount = "800";
    WatchEvents events(village.name);
    EXPECT_EQ(events.Check(village, std::nullopt, 600).size(), 1u);
    village.stocks[1].amount = "760";  // 40 minutes from full: not passed yet
    EXPECT_TRUE(events.Check(village, std::nullopt, 600).empty());
    village.stocks[1].amount = "800";
    EXPECT_TRUE(events.Check(village, std::nullopt, 600).empty());
    village.stocks[1].amount = "700";  // a raid: 100 minutes from full
    EXPECT_TRUE(events.Check(village, std::nullopt, 600).empty());
    village.stocks[1].amount = "800";
    EXPECT_EQ(Bodies(events.Check(village, std::nullopt, 600)),
              std::vector<std::string>{"The Clay store of Hadrian is full."});
}

TEST(WatchEvents, FourthStockRunningOutWithinAnHourIsToldOnce) {
    // 60 at -60 an hour lasts exactly one hour and is told; 61 lasts a minute longer and is not.
    // An empty stock is told when it shrinks, not when it grows.
    const struct {
        const char* amount;
        const char* production;
        std::vector<std::string> bodies;
    } cases[] = {
        {"60", "-60", {"The Wheat of Hadrian will run out in 1 h (at 11:00)."}},
        {"61", "-60", {}},
        {"0", "-5", {"The Wheat of Hadrian has run out: more is eaten than grown."}},
        {"0", "5", {}},
    };
    for (const auto& c : cases) {
        Village village = QuietVillage();
        village.stocks[3].amount = c.amount;
        village.stocks[3].production = c.production;
        WatchEvents events(village.name);
        EXPECT_EQ(Bodies(events.Check(village, std::nullopt, 600)), c.bodies) << c.amount;
        EXPECT_TRUE(events.Check(village, std::nullopt, 600).empty());
    }
}

TEST(WatchEvents, FirstQueueStepIsToldWhenItBecomesAffordableOncePerStep) {
    Village village = QuietVillage();
    WatchEvents events(village.name);
    EXPECT_TRUE(events.Check(village, Step("Woodcutter (Field 1) to level 2", 150), 600).empty());
    // Exactly the 150 the step costs, up from 100: an amount equal to the cost is enough.
    village.stocks[0].amount = "150";
    EXPECT_EQ(Bodies(events.Check(village, Step("Woodcutter (Field 1) to level 2", 150), 600)),
              std::vector<std::string>{"Hadrian can pay for the first step of the build queue "
                                       "now: Woodcutter (Field 1) to level 2."});
    EXPECT_TRUE(events.Check(village, Step("Woodcutter (Field 1) to level 2", 150), 600).empty());
    // Another first step is another event.
    EXPECT_EQ(events.Check(village, Step("Clay Pit (Field 5) to level 3", 100), 600).size(), 1u);
    // A cost that is not known tells nothing.
    QueueStepCost unknown = Step("Iron Mine (Field 4) to level 1", 1);
    // Wood, clay and wheat are covered, yet one missing cost keeps the whole step silent.
    unknown.cost[2].reset();
    EXPECT_TRUE(events.Check(village, unknown, 600).empty());
}

TEST(WatchEvents, FewerThanFourStocksAreWatchedAsFarAsTheyGo) {
    Village village = QuietVillage();
    village.stocks.resize(2);
    village.stocks[0].amount = "800";
    WatchEvents events(village.name);
    // The full Wood store accounts for the one notice. The step adds none, because its iron and
    // wheat costs have no stock to be compared with.
    EXPECT_EQ(events.Check(village, Step("Woodcutter (Field 1) to level 2", 1), 600).size(), 1u);
}

TEST(FirstQueueStepCost, IsTheFirstRowsFirstStepWithTheCostItsBuildPageGave) {
    Village village = QuietVillage();
    ResourceField field;
    field.type = "Woodcutter";
    field.fieldQuery = "id=1";
    field.level = "2";
    field.upgrade.cost = {100, 80, 60, 20};
    // The cost was read at level 2, the level the field still has, so it is the price of the step
    // to 3 that the label names.
    field.upgrade.readAtLevel = "2";
    village.fields.push_back(field);
    const QueueItem raise{1, 1, "Woodcutter", "3"};
    const std::optional<QueueStepCost> step = FirstQueueStepCost(village, {raise});
    ASSERT_TRUE(step);
    EXPECT_EQ(step->label, "Woodcutter (Field 1) to level 3");
    EXPECT_EQ(step->cost, field.upgrade.cost);

    EXPECT_FALSE(FirstQueueStepCost(village, {}));
    // The field already stands at the wanted level 2, so no step is left. The next row names a
    // Clay Pit, which does not match the Woodcutter field.
    EXPECT_FALSE(FirstQueueStepCost(village, {QueueItem{1, 1, "Woodcutter", "2"}}));
    EXPECT_FALSE(FirstQueueStepCost(village, {QueueItem{1, 1, "Clay Pit", "5"}}));
}
