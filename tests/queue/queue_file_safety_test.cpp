// A game server's page must never be able to write its own lines into a queue file.
#include <gtest/gtest.h>

#include <sstream>

#include "game/fixture_pages.h"
#include "game/request_target.h"
#include "game/resource_parser.h"
#include "queue/build_queue.h"

namespace {
/// The fixture resource page with the given field links rewritten.
std::string PageWithLinks(const std::vector<std::pair<std::string, std::string>>& links) {
    std::string page = FixturePage("resource_page.html");
    for (const auto& [from, to] : links) {
        const size_t at = page.find("build.php?" + from + "\"");
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) page.replace(at + 10, from.size(), to);
    }
    return page;
}

/// True when every line of text has the form "UPDATE:id=<digits>;".
bool OnlyStepLines(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.size() < 8 || line.compare(0, 7, "UPDATE:") != 0 || line.back() != ';')
            return false;
        if (!IsSafeFieldQuery(line.substr(7, line.size() - 8))) return false;
    }
    return text.empty() || text.back() == '\n';
}
}  // namespace

TEST(FieldQuery, OnlyIdAndDigitsAreSafe) {
    const struct {
        std::string query;
        bool safe;
    } cases[] = {
        {"id=1", true},
        {"id=18", true},
        {"id=007", true},
        {"", false},
        {"id=", false},
        {"id=1;", false},
        {"id=1;\nUPDATE:id=2", false},
        {"id=1\r\n", false},
        {std::string("id=1\0", 5), false},
        {std::string("id=\0"
                     "1",
                     5),
         false},
        {"ID=1", false},
        {" id=1", false},
        {"id=1 ", false},
        {"id=-1", false},
        {"id=+1", false},
        {"gid=1", false},
        {"id=1&a=2", false},
        {"id=\xd9\xa1", false},  // a digit outside ASCII
    };
    for (const auto& c : cases) EXPECT_EQ(IsSafeFieldQuery(c.query), c.safe) << c.query;
}

TEST(QueueFileSafety, FieldsWithForgedIdsAreLeftOutOfPlanningAndSaving) {
    const std::string page = PageWithLinks({{"id=1", "id=1;\nUPDATE:id=9"},  // Woodcutter 2
                                            {"id=3", std::string("id=3\r\nX:id=9", 12)},
                                            {"id=14", std::string("id=14\0;", 7)}});
    Village village;
    ParseResourceFields(village, page);
    ASSERT_EQ(village.fields.size(), 18u);
    ASSERT_EQ(village.fields[0].fieldQuery, "id=1;\nUPDATE:id=9");  // the page really carries it

    BuildQueue queue(village);
    EXPECT_EQ(queue.LeftOutFields(), 3);
    EXPECT_EQ(queue.Planned().fields.size(), 15u);
    // Of the four woodcutters only id=17 (level 3) is left to plan with.
    EXPECT_EQ(queue.Planned().CountFieldsOfType("Woodcutter"), 1);
    queue.Add("4", "10", "Woodcutter");
    queue.Add("18", "20", "Clay Pit");
    const std::string text = queue.FileText();
    EXPECT_TRUE(OnlyStepLines(text)) << text;
    EXPECT_EQ(text.find("id=1;"), std::string::npos);
    EXPECT_EQ(text.substr(0, 14), "UPDATE:id=17;\n");
    // The plain text writer refuses them as well, whatever village it is given.
    EXPECT_TRUE(OnlyStepLines(QueueFileText(queue.Items(), village)));
    EXPECT_EQ(CountUnsafeFields(village), 3);
}

TEST(QueueFileSafety, LoadingCountsUnsafeEntriesWithTheSkippedOnes) {
    Village village;
    ParseResourceFields(village, FixturePage("resource_page.html"));
    // A village field whose query holds a ';' can only ever be named by a forged line.
    village.fields[1].fieldQuery = "id=2;x";
    BuildQueue queue(village);
    const std::string file = std::string("UPDATE:id=1;\n") +        // fine
                             "UPDATE:id=2;x;\n" +                   // reaches only "id=2": no field
                             "UPDATE:id=1\r\n;\n" +                 // CR LF inside the entry
                             std::string("UPDATE:id=1\0;\n", 14) +  // NUL inside the entry
                             "UPDATE: id=3;\n" +                    // a blank before the id
                             "UPDATE:id=3;\n";                      // fine
    EXPECT_EQ(queue.Load(file), 4);
    ASSERT_EQ(queue.RowCount(), 2);
    EXPECT_EQ(queue.Items()[0].resourceType, "Woodcutter");
    EXPECT_TRUE(OnlyStepLines(queue.FileText()));
}
