// The demo world, read through the bot's client and scanners, gives every
// answer the next-upgrades list knows, and costs and times that vary by field
// type and level.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/affordability.h"
#include "game/profile_parser.h"
#include "game/resource_parser.h"
#include "game/upgrade_step.h"
#include "net/game_client.h"
#include "net/login_exchange.h"
#include "net/net_fixture.h"
#include "net/server_address.h"
#include "support/game_world_process.h"

namespace {

class DemoWorldCostsTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        world_ = std::make_unique<GameWorldProcess>(DemoWorldFile(),
                                                    std::vector<std::string>{"--frozen"});
        context_.server.address = {"127.0.0.1", world_->port()};
    }
    void TearDown() override {
        world_.reset();
        NetTest::TearDown();
    }

    /// Logs in as the demo's first player and reads the village it starts in.
    Village ReadStartingVillage() {
        const std::string answer =
            PostLogin(context_, FetchLoginFormFields(context_), "aldric", "harvest42");
        const std::string cookie = ExtractSessionCookie(answer);
        Village village;
        const std::string page = FetchResourcePage(context_, cookie);
        ParseResourceFields(village, page);
        for (size_t i = 0; i < village.fields.size(); ++i)
            ParseFieldDetails(village,
                              FetchBuildPage(context_, cookie, village.fields[i].fieldQuery), i);
        ParseResourceStocks(village, page);
        return village;
    }

    ScratchDirectory scratch_;
    std::unique_ptr<GameWorldProcess> world_;
};

}  // namespace

TEST_F(DemoWorldCostsTest, StartingVillageShowsEveryAffordabilityState) {
    const Village village = ReadStartingVillage();
    ASSERT_EQ(village.fields.size(), 18u);
    ASSERT_EQ(village.stocks.size(), 4u);
    std::set<Affordability> seen;
    for (const ResourceField& field : village.fields) {
        const UpgradeFigures figures = KnownUpgrade(field);
        for (const auto& cost : figures.cost) EXPECT_TRUE(cost) << field.fieldQuery;
        EXPECT_TRUE(figures.seconds) << field.fieldQuery;
        seen.insert(WhenAffordable(figures.cost, village.stocks).state);
    }
    EXPECT_EQ(seen, (std::set<Affordability>{Affordability::Now, Affordability::Later,
                                             Affordability::NotWithStorage, Affordability::Never}));
    // The wheat deficit shows as a store that empties.
    EXPECT_EQ(ForecastStore(village.stocks[3]).trend, StoreTrend::EmptiesIn);
}

TEST_F(DemoWorldCostsTest, CostsAndTimesVaryByTypeAndLevel) {
    const Village village = ReadStartingVillage();
    std::set<std::string> typeAndLevel;
    std::set<std::string> costs;
    std::set<int64_t> seconds;
    for (const ResourceField& field : village.fields) {
        typeAndLevel.insert(field.type + "/" + field.level);
        costs.insert(StepCostText(field.upgrade, village.stocks));
        seconds.insert(field.upgrade.seconds.value_or(-1));
    }
    // Fields of the same type and level cost the same; any other two differ.
    EXPECT_EQ(costs.size(), typeAndLevel.size());
    EXPECT_EQ(seconds.size(), typeAndLevel.size());
}
