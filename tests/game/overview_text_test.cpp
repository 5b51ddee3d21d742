/*
 * Checks the two plain texts a Village makes from its own records: the list of resource fields and
 * the production summary. Small builders fill only the members these texts need, and
 * ExampleVillage joins them into one village that several tests then change before asking for the
 * text again. The expected strings are compared whole in most tests, so spaces, tabs and line
 * breaks count as part of the result.
 */
#include <gtest/gtest.h>

#include "game/records.h"

namespace {
ResourceField Field(const std::string& type, const std::string& query, const std::string& level,
                    const std::string& production) {
    ResourceField f;
    f.type = type;
    f.fieldQuery = query;
    f.level = level;
    f.production = production;
    return f;
}

ResourceStock Stock(const std::string& name, const std::string& production) {
    ResourceStock s;
    s.name = name;
    s.production = production;
    return s;
}

Village ExampleVillage() {
    Village v;
    v.population = "40";
    v.cropProduction = "7";
    v.stocks = {Stock("Wood", "15"), Stock("Clay", "5"), Stock("Iron", "2"), Stock("Wheat", "7")};
    // The fields are deliberately out of group order, with wheat between the woodcutters and iron
    // before clay, so the expected text proves that the output is grouped.
    v.fields = {Field("Woodcutter", "id=1", "2", "10"), Field("Wheat Field", "id=2", "1", "7"),
                Field("Woodcutter", "id=3", "1", "5"), Field("Iron Mine", "id=4", "0", "2"),
                Field("Clay Pit", "id=5", "1", "5")};
    return v;
}
}  // namespace

TEST(FieldOverviewText, WorkedExample) {
    // Groups come in the order wood, clay, iron, wheat, with a blank line between them. The field
    // number is the part of the query after '=', so "id=3" becomes Field 3.
    EXPECT_EQ(ExampleVillage().FieldOverviewText(),
              "Resource field : Level : Production / hour\n\n"
              "Woodcutter (Field 1) : Level 2 : 10 Wood/hr\n"
              "Woodcutter (Field 3) : Level 1 : 5 Wood/hr\n"
              "\n"
              "Clay Pit (Field 5) : Level 1 : 5 Clay/hr\n"
              "\n"
              "Iron Mine (Field 4) : Level 0 : 2 Iron/hr\n"
              "\n"
              "Wheat Field (Field 2) : Level 1 : 7 Wheat/hr\n");
}

TEST(FieldOverviewText, EmptyAndOddFields) {
    const std::string header = "Resource field : Level : Production / hour\n\n";
    Village v;
    // The three line breaks are the separators between four empty groups; they are written even
    // when there is nothing to separate.
    EXPECT_EQ(v.FieldOverviewText(), header + "\n\n\n");
    // A field without a type is left out. Within a group the stored order stays, so field 9 comes
    // before field 1. The query "i" has no '=', which gives "?", and an empty production leaves
    // two spaces before the unit.
    v.fields = {Field("", "id=7", "1", "1"), Field("Woodcutter", "id=9", "1", "3"),
                Field("Woodcutter", "id=1", "2", "4"), Field("Clay Pit", "i", "0", "")};
    EXPECT_EQ(v.FieldOverviewText(), header +
                                         "Woodcutter (Field 9) : Level 1 : 3 Wood/hr\n"
                                         "Woodcutter (Field 1) : Level 2 : 4 Wood/hr\n\n"
                                         "Clay Pit (Field ?) : Level 0 :  Clay/hr\n\n\n");
}

TEST(ProductionSummaryText, WorkedExample) {
    EXPECT_EQ(ExampleVillage().ProductionSummaryText(),
              "Production:\n\t15 Wood per hour\n\t5 Clay per hour\n\t2 Iron per hour\n"
              "\t7 Wheat per hour\n\n"
              "Total Wheat Produced: 7 per hour\n"
              "Total Wheat Consumed: 40 per hour");
}

TEST(ProductionSummaryText, TotalsUseTheFourthStockName) {
    Village v = ExampleVillage();
    v.stocks[3].name = "Crop";
    const std::string text = v.ProductionSummaryText();
    EXPECT_NE(text.find("Total Crop Produced: 7 per hour\nTotal Crop Consumed: 40 per hour"),
              std::string::npos);
}

// Without a fourth stock to name the crop, the totals fall back to "Wheat" and are still written.
TEST(ProductionSummaryText, FewerThanFourStocksListsThoseThatExist) {
    Village v = ExampleVillage();
    v.stocks.resize(2);
    EXPECT_EQ(v.ProductionSummaryText(),
              "Production:\n\t15 Wood per hour\n\t5 Clay per hour\n\n"
              "Total Wheat Produced: 7 per hour\nTotal Wheat Consumed: 40 per hour");
    v.stocks.clear();
    EXPECT_EQ(v.ProductionSummaryText(),
              "Production:\n\nTotal Wheat Produced: 7 per hour\nTotal Wheat Consumed: 40 per hour");
}
