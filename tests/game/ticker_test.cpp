/*
 * Checks how hourly productions become whole units minute by minute. TickIncrements divides each
 * production by 60, hands out the whole part and leaves the rest in a TickCarry, so the same carry
 * must be passed to every following minute. AdvanceOneMinute uses this to change the amounts of a
 * village, while AdvanceStocks applies increments given directly.
 */
#include "game/ticker.h"

#include <gtest/gtest.h>

namespace {
Village OneStock(const std::string& production, const std::string& amount,
                 const std::string& capacity) {
    Village v;
    v.stocks.push_back({"Wood", production, amount, capacity});
    return v;
}
}  // namespace

TEST(TickIncrements, SequencesCarryTheRemainder) {
    struct Case {
        const char* production;
        std::vector<int32_t> increments;
    };
    // At 90 an hour a minute brings 1.5: the first gives 1 and carries 0.5, the second has 2.0 and
    // gives 2. At -45 it is -0.75, cut towards zero, so the first minute takes nothing. An
    // unreadable production counts as 0.
    const Case cases[] = {
        {"60", {1, 1, 1, 1}},           {"90", {1, 2, 1, 2}}, {"30", {0, 1, 0, 1}},
        {"-45", {0, -1, -1, -1}},       {"0", {0, 0, 0, 0}},  {"abc", {0, 0, 0, 0}},
        {"6000", {100, 100, 100, 100}},
    };
    for (const Case& c : cases) {
        const std::vector<ResourceStock> stocks = {{"Wood", c.production, "0", "100"}};
        // Each case starts with a fresh carry, as a rest from the case before would shift its
        // sequence.
        TickCarry carry(4, 0.0);
        for (int32_t expected : c.increments) {
            const std::vector<int32_t> got = TickIncrements(stocks, carry);
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0], expected) << c.production;
        }
    }
}

TEST(TickIncrements, NegativeCarriesKeepTheirSign) {
    const std::vector<ResourceStock> stocks = {{"Wheat", "-45", "0", "0"}};
    TickCarry carry(4, 0.0);
    // After the second minute the sum is -1.5, so -1 is taken and -0.5 stays. Rounding down
    // instead would leave a positive rest.
    for (double expected : {-0.75, -0.5, -0.25, 0.0}) {
        TickIncrements(stocks, carry);
        EXPECT_DOUBLE_EQ(carry[0], expected);
    }
}

TEST(TickIncrements, OnlyExistingStocksAtMostFour) {
    TickCarry carry;  // too short: grown to four
    // Two stocks more than the ticker handles, so the result must stop at four instead of
    // following the size of the list.
    std::vector<ResourceStock> stocks(6, ResourceStock{"R", "120", "0", "9"});
    EXPECT_EQ(TickIncrements(stocks, carry).size(), 4u);
    EXPECT_EQ(carry.size(), 4u);
    EXPECT_TRUE(TickIncrements({}, carry).empty());
}

TEST(AdvanceOneMinute, ClampsAtCapacityWithoutLowerBound) {
    struct Case {
        const char* production;
        const char* amount;
        const char* capacity;
        const char* after;
    };
    // Only the capacity limits an amount, so 1 minus 2 gives -1. Text that is no number counts as
    // 0, which makes "x" become "1" after one unit. The last row ends below the 32-bit range, so
    // the sum has to be made in a wider type.
    const Case cases[] = {
        {"60", "800", "800", "800"},      // full stays full
        {"0", "900", "800", "800"},       // above capacity drops to it
        {"0", " 007", "800", "7"},        // normalised to plain decimal
        {"abc", "12 wood", "800", "12"},  // trailing text is gone
        {"-120", "1", "800", "-1"},       // no lower bound
        {"60", "x", "800", "1"},
        {"60", "2147483647", "2147483647", "2147483647"},
        {"-60", "-2147483648", "0", "-2147483649"},  // no overflow
    };
    for (const Case& c : cases) {
        Village v = OneStock(c.production, c.amount, c.capacity);
        TickCarry carry(4, 0.0);
        AdvanceOneMinute(v, carry);
        EXPECT_EQ(v.stocks[0].amount, c.after) << c.production << " " << c.amount;
        // A tick may rewrite the amount only; the other texts stay as they were read.
        EXPECT_EQ(v.stocks[0].capacity, c.capacity);
        EXPECT_EQ(v.stocks[0].production, c.production);
    }
}

TEST(AdvanceOneMinute, FourStocksOverAnHour) {
    Village v;
    v.stocks = {{"Wood", "90", "0", "1000"},
                {"Clay", "30", "10", "1000"},
                {"Iron", "-45", "100", "1000"},
                {"Wheat", "600", "990", "1000"}};
    TickCarry carry(4, 0.0);
    // Sixty ticks must add up to exactly one hour's production, such as 100 - 45 = 55 for Iron,
    // with a separate rest for each stock. Wheat gains 10 a minute, is full after the first one
    // and stays at 1000.
    for (int minute = 0; minute < 60; ++minute) AdvanceOneMinute(v, carry);
    EXPECT_EQ(v.stocks[0].amount, "90");
    EXPECT_EQ(v.stocks[1].amount, "40");
    EXPECT_EQ(v.stocks[2].amount, "55");
    EXPECT_EQ(v.stocks[3].amount, "1000");
}

TEST(AdvanceStocks, TouchesOnlyStocksThatExist) {
    Village v = OneStock("0", "5", "10");
    // Four increments meet one stock: the first is added, 5 + 1 = 6, and the other three have
    // nowhere to go.
    v.AdvanceStocks({1, 2, 3, 4});
    ASSERT_EQ(v.stocks.size(), 1u);
    EXPECT_EQ(v.stocks[0].amount, "6");
    Village none;
    TickCarry carry(4, 0.0);
    AdvanceOneMinute(none, carry);
    EXPECT_TRUE(none.stocks.empty());
}
