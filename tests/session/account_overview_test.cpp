/*
 * Checks the account overview: the table cells for each village, the one line telling what happens
 * next, and the column headings. Each test builds villages from Steady and With, pairs them by
 * index with statuses from ReadAt, and passes both to OverviewOf with the fixed moment Now.
 * Amounts are carried forward from the reading to Now at the hourly production, and the due times
 * follow from that. A status without a reading time keeps its village's figures out of the result.
 */
#include "session/account_overview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// 22:00 local time on some day: every clock text below is counted from it.
const UnixSeconds Now = LocalMomentAt(1750000000, 22 * 60);

/// Stocks with nothing due: each at 100 of 800, no production.
Village Steady(const std::string& name) {
    // The stock order is what the tests index by: 0 Lumber, 1 Clay, 2 Iron, 3 Crop. A production
    // of 0 keeps a stock from ever becoming due.
    Village village;
    village.name = name;
    for (const char* stock : {"Lumber", "Clay", "Iron", "Crop"})
        village.stocks.push_back({stock, "0", "100", "800"});
    return village;
}

/// The village with its stock at `index` set to production, amount and capacity.
Village With(Village village, size_t index, const char* production, const char* amount,
             const char* capacity = "800") {
    // The village is taken by value, so calls can be nested to change several stocks and the
    // village passed in stays as it was. An index must be below 4, as nothing checks it.
    village.stocks[index].production = production;
    village.stocks[index].amount = amount;
    village.stocks[index].capacity = capacity;
    return village;
}

VillageStatus ReadAt(UnixSeconds at) {
    VillageStatus status;
    status.readAt = at;
    return status;
}

}  // namespace

TEST(AccountOverview, RowsTellStocksFirstFullAndCropRunningOut) {
    // Percentages are cut, not rounded: 750 of 800 is 93.75 and shows 93. Times come from the gap
    // and the hourly rate: 50 missing at 30 an hour is 1 h 40 min, so 23:40. In the half-hour case
    // 700 grows by 30 to 730, and the 70 still missing take 1 h 10 min from Now, not from the
    // reading. A capacity of "?" leaves out the percentage and the due time.
    const struct {
        const char* name;
        Village village;
        VillageStatus status;
        std::array<std::string, 8> cells;
    } cases[] = {
        {"a store filling and the crop steady",
         With(Steady("Northwatch"), 0, "30", "750"),
         ReadAt(Now),
         {"Northwatch", "750/800 (93%)", "100/800 (12%)", "100/800 (12%)", "100/800 (12%)",
          "Lumber full in 1 h 40 min (at 23:40)", "-", "22:00"}},
        {"the earliest of two stores, the crop running out",
         With(With(With(Steady("Eastbrook"), 1, "60", "700"), 2, "60", "760"), 3, "-60", "600"),
         ReadAt(Now),
         {"Eastbrook", "100/800 (12%)", "700/800 (87%)", "760/800 (95%)", "600/800 (75%)",
          "Iron full in 40 min (at 22:40)", "in 10 h (at 08:00 tomorrow)", "22:00"}},
        {"a full store and the crop run out",
         With(With(Steady("Southmoor"), 2, "10", "800"), 3, "-5", "0"),
         ReadAt(Now),
         {"Southmoor", "100/800 (12%)", "100/800 (12%)", "800/800 (100%)", "0/800 (0%)",
          "Iron is full", "has run out", "22:00"}},
        {"half an hour since the reading moves the amounts on",
         With(Steady("Westfold"), 0, "60", "700"),
         ReadAt(Now - 30 * 60),
         {"Westfold", "730/800 (91%)", "100/800 (12%)", "100/800 (12%)", "100/800 (12%)",
          "Lumber full in 1 h 10 min (at 23:10)", "-", "21:30"}},
        {"read yesterday",
         Steady("Northwatch"),
         ReadAt(Now - 23 * 3600),
         {"Northwatch", "100/800 (12%)", "100/800 (12%)", "100/800 (12%)", "100/800 (12%)", "-",
          "-", "23:00 yesterday"}},
        {"figures that are no numbers",
         With(Steady("Northwatch"), 0, "x", "750", "?"),
         ReadAt(Now),
         {"Northwatch", "750/?", "100/800 (12%)", "100/800 (12%)", "100/800 (12%)", "-", "-",
          "22:00"}},
        {"never read", Village{}, VillageStatus{}, {"", "", "", "", "", "", "", "not read yet"}},
    };
    // One village and one status per call, so a single row is expected; the size is asserted first
    // because rows[0] is read next.
    for (const auto& c : cases) {
        const AccountOverview overview = OverviewOf({c.village}, {c.status}, Now);
        ASSERT_EQ(overview.rows.size(), 1u) << c.name;
        EXPECT_EQ(OverviewCells(overview.rows[0]), c.cells) << c.name;
    }
}

TEST(AccountOverview, AFailedReadIsToldBesideTheLastGoodOne) {
    VillageStatus status = ReadAt(Now - 10 * 60);
    // A failure doesn't replace the reading: the cell shows the good one from ten minutes before,
    // 21:50, and adds the failure after it.
    status.failedAt = Now;
    EXPECT_EQ(OverviewOf({Steady("Northwatch")}, {status}, Now).rows[0].lastRead,
              "21:50; failed at 22:00");
    // Only the reading is cleared; failedAt stays set, which gives a village that was tried but
    // never read.
    status.readAt.reset();
    EXPECT_EQ(OverviewOf({Village{}}, {status}, Now).rows[0].lastRead,
              "not read yet; failed at 22:00");
}

TEST(AccountOverview, NextIsTheEarliestMomentOnTheAccount) {
    const Village quiet = Steady("Quiet");
    // At 60 an hour one unit takes one minute, so the gap to 800 is the wait in minutes: 735 lacks
    // 65, which gives 23:05, and 710 lacks 90, which gives 23:30. The crop falling from 65 reaches
    // zero at 23:05 as well, which sets up the ties below.
    const Village fillsAt2305 = With(Steady("Northwatch"), 1, "60", "735");
    const Village fillsAt2330 = With(Steady("Eastbrook"), 0, "60", "710");
    const Village runsOutAt2305 = With(Steady("Southmoor"), 3, "-60", "65");
    const Village alreadyFull = With(Steady("Westfold"), 2, "60", "800");
    const Village ranOut = With(Steady("Westfold"), 3, "-60", "0");
    // Ties are settled by account order first: Northwatch's clay wins over Southmoor's crop at the
    // same minute. Within one village the crop wins, although it is the last stock. Something
    // already full or run out is told with "Now:" ahead of later moments, even when its village
    // comes second. Past midnight, 300 missing at 60 an hour is five hours, so 03:00 tomorrow.
    const struct {
        const char* name;
        std::vector<Village> villages;
        std::vector<VillageStatus> statuses;
        std::string next;
    } cases[] = {
        {"nothing due",
         {quiet, quiet},
         {ReadAt(Now), ReadAt(Now)},
         "Next: nothing fills up or runs out"},
        {"nothing read",
         {fillsAt2305, quiet},
         {VillageStatus{}, VillageStatus{}},
         "Next: nothing is known until a village is read"},
        {"an unread village counts for nothing",
         {fillsAt2305, fillsAt2330},
         {VillageStatus{}, ReadAt(Now)},
         "Next: Lumber full in Eastbrook at 23:30"},
        {"the earlier across villages",
         {fillsAt2330, quiet, fillsAt2305},
         {ReadAt(Now), ReadAt(Now), ReadAt(Now)},
         "Next: Clay full in Northwatch at 23:05"},
        {"equal times: the village earlier in the account",
         {fillsAt2305, runsOutAt2305},
         {ReadAt(Now), ReadAt(Now)},
         "Next: Clay full in Northwatch at 23:05"},
        {"equal times in one village: the crop first",
         {With(runsOutAt2305, 0, "60", "735")},
         {ReadAt(Now)},
         "Next: Crop runs out in Southmoor at 23:05"},
        {"a store full now comes first",
         {fillsAt2305, alreadyFull},
         {ReadAt(Now), ReadAt(Now)},
         "Now: Iron is full in Westfold"},
        {"a crop run out now", {ranOut}, {ReadAt(Now)}, "Now: Crop has run out in Westfold"},
        {"past midnight",
         {With(Steady("Northwatch"), 0, "60", "500")},
         {ReadAt(Now)},
         "Next: Lumber full in Northwatch at 03:00 tomorrow"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OverviewOf(c.villages, c.statuses, Now).nextText, c.next) << c.name;
}

TEST(AccountOverview, HeadingsNameTheStocksAsTheFirstVillageReadHasThem) {
    // The German names stand in the second village, behind one that has stock names but no
    // reading, so taking the names from the first village regardless would show Lumber and Crop.
    Village german = Steady("Nordwacht");
    const char* const names[] = {"Holz", "Lehm", "Eisen", "Getreide"};
    for (size_t i = 0; i < 4; ++i) german.stocks[i].name = names[i];
    const std::array<std::string, 8> named = {
        "Village",           "Holz",     "Lehm", "Eisen", "Getreide", "First store full",
        "Getreide runs out", "Last read"};
    EXPECT_EQ(OverviewOf({Steady("Unread"), german}, {VillageStatus{}, ReadAt(Now)}, Now).headings,
              named);
    // With nothing read, the headings fall back to fixed words: Wood and Wheat appear, though the
    // unread village calls these stocks Lumber and Crop.
    const std::array<std::string, 8> plain = {"Village",        "Wood",     "Clay",
                                              "Iron",           "Wheat",    "First store full",
                                              "Wheat runs out", "Last read"};
    EXPECT_EQ(OverviewOf({Steady("Unread")}, {VillageStatus{}}, Now).headings, plain);
}

TEST(AccountOverview, LatinOneNamesComeOutAsUtf8AndPercentSignsStayText) {
    // The byte E9 is é in Latin-1 and must come out as the two UTF-8 bytes C3 A9. The "%s" and
    // "%2$s" look like placeholders, so names used as a format, or scanned again after being
    // inserted, would change the text.
    Village village = With(Steady("Caf\xE9 %s"), 0, "60", "735");
    village.stocks[0].name = "Bois %2$s";
    EXPECT_EQ(OverviewOf({village}, {ReadAt(Now)}, Now).nextText,
              "Next: Bois %2$s full in Caf\xC3\xA9 %s at 23:05");
}
