// Every scanner on every prefix of a real page: nothing crashes, and each value
// read is a prefix of the value the whole page gives (or empty).
#include <gtest/gtest.h>

#include "fixture_pages.h"
#include "game/profile_parser.h"
#include "game/resource_parser.h"

namespace {
// An empty part is a prefix of everything, so a value that has not been read yet passes.
bool IsPrefix(const std::string& part, const std::string& whole) {
    return whole.compare(0, part.size(), part) == 0 && part.size() <= whole.size();
}

// upgradeCost is not compared, because its labels are written even without figures: "Wood: Clay:
// Iron: Wheat: " is no prefix of "Wood: 120|Clay: 95" and so on.
void ExpectFieldPrefix(const ResourceField& part, const ResourceField& whole) {
    // A title cut before " level" gives the type with its trailing blank.
    EXPECT_TRUE(IsPrefix(part.type, whole.type + " ")) << part.type;
    EXPECT_TRUE(IsPrefix(part.fieldQuery, whole.fieldQuery)) << part.fieldQuery;
    EXPECT_TRUE(IsPrefix(part.level, whole.level)) << part.level;
    EXPECT_TRUE(IsPrefix(part.production, whole.production)) << part.production;
    EXPECT_TRUE(IsPrefix(part.upgradeTime, whole.upgradeTime)) << part.upgradeTime;
}
}  // namespace

TEST(TruncatedPages, ProfilePage) {
    const std::string page = FixturePage("profile_page.html");
    Account full;
    ParseProfilePage(page, full);
    // The loop includes page.size(), so the last round reads the whole page.
    for (size_t n = 0; n <= page.size(); ++n) {
        Account part;
        // The view is cut without a copy and no NUL follows it. A scanner that ran past its end
        // would find the rest of the page there and could return too much. The account is new in
        // each round, so nothing from a shorter cut is left in it.
        ParseProfilePage(std::string_view(page).substr(0, n), part);
        ASSERT_TRUE(IsPrefix(part.rank, full.rank)) << n;
        ASSERT_TRUE(IsPrefix(part.tribe, full.tribe)) << n;
        ASSERT_TRUE(IsPrefix(part.allianceId, full.allianceId)) << n;
        // This must stop the test before the loop below, which uses the same index in the full
        // list.
        ASSERT_LE(part.villages.size(), full.villages.size()) << n;
        for (size_t i = 0; i < part.villages.size(); ++i) {
            // A name has to be complete as soon as its village is listed; only the coordinates may
            // still be cut.
            ASSERT_EQ(part.villages[i].name, full.villages[i].name) << n;
            ASSERT_TRUE(IsPrefix(part.villages[i].coordinates, full.villages[i].coordinates)) << n;
        }
    }
}

TEST(TruncatedPages, PostLoginAndOverviewPages) {
    const std::string login = FixturePage("post_login_page.html");
    for (size_t n = 0; n <= login.size(); ++n) {
        std::string id;
        ParsePlayerId(std::string_view(login).substr(0, n), id);
        // The page offers two numbers, and which one is found depends on the cut, so a prefix of
        // either is accepted.
        ASSERT_TRUE(id.empty() || IsPrefix(id, "11") || IsPrefix(id, "42")) << n << " " << id;
    }
    Account account;
    // The account comes from the whole profile page once; only the overview page is cut.
    ParseProfilePage(FixturePage("profile_page.html"), account);
    const std::string overview = FixturePage("village_overview.html");
    for (size_t n = 0; n <= overview.size(); ++n) {
        const std::string query =
            FindVillageLink(account, 1, std::string_view(overview).substr(0, n));
        // Unlike the texts above, a link is all or nothing: half a query such as "newdid=" must
        // not be returned.
        ASSERT_TRUE(query.empty() || query == "newdid=5") << n << " " << query;
    }
}

TEST(TruncatedPages, ResourcePage) {
    const std::string page = FixturePage("resource_page.html");
    Village full;
    ParseResourceStocks(full, page);
    ParseResourceFields(full, page);
    for (size_t n = 0; n <= page.size(); ++n) {
        Village part;
        const std::string_view cut = std::string_view(page).substr(0, n);
        ParseResourceStocks(part, cut);
        ParseResourceFields(part, cut);
        // Four is also the number of stocks in the full reading, so the index below is valid there
        // too.
        ASSERT_LE(part.stocks.size(), 4u);
        for (size_t i = 0; i < part.stocks.size(); ++i) {
            ASSERT_TRUE(IsPrefix(part.stocks[i].name, full.stocks[i].name)) << n;
            ASSERT_TRUE(IsPrefix(part.stocks[i].capacity, full.stocks[i].capacity)) << n;
        }
        ASSERT_LE(part.fields.size(), full.fields.size()) << n;
        for (size_t i = 0; i < part.fields.size(); ++i)
            ExpectFieldPrefix(part.fields[i], full.fields[i]);
        // The results are dropped on purpose: the texts only have to be built without a crash from
        // a village that is partly read.
        part.FieldOverviewText();
        part.ProductionSummaryText();
    }
}

TEST(TruncatedPages, BuildPage) {
    const std::string page = FixturePage("build_page.html");
    Village full;
    // The parser fills an existing field and does nothing for an index past the end, so the field
    // must be there first.
    full.fields.resize(1);
    ParseFieldDetails(full, page, 0);
    for (size_t n = 0; n <= page.size(); ++n) {
        Village part;
        part.fields.resize(1);
        ParseFieldDetails(part, std::string_view(page).substr(0, n), 0);
        ExpectFieldPrefix(part.fields[0], full.fields[0]);
        // The helper's EXPECT checks do not end the test. Stopping here names the first bad cut
        // and avoids a message for each longer one.
        if (testing::Test::HasFailure()) FAIL() << "cut at " << n;
    }
}
