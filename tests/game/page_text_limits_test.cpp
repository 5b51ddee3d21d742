// Text from the game's pages on its way to the player: names kept short where
// they are read, and notices that show markup literally.
#include <gtest/gtest.h>

#include "game/name_cap.h"
#include "game/notification_markup.h"
#include "game/profile_parser.h"
#include "game/resource_parser.h"

namespace {

// One character in three UTF-8 bytes. A cut name is 99 kept characters plus this one, so 100 in
// all. It must stay above the tables and names that use it, since globals of one source file are
// initialized from top to bottom.
const std::string Ellipsis = "\xE2\x80\xA6";

std::string Repeat(const std::string& part, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) text += part;
    return text;
}

// The name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores and wants no duplicates.
struct CapCase {
    const char* name;
    std::string text;
    std::string capped;
};

// GoogleTest finds this overload through the namespace of CapCase and prints the short name.
// Without it, its fallback would dump the raw bytes of the object.
void PrintTo(const CapCase& c, std::ostream* out) { *out << c.name; }

// The cap counts characters, not bytes. In CutBetweenCharacters each character takes three bytes,
// so the kept part is 99 * 3 = 297 bytes; a cut at a fixed byte position could split a character
// and leave broken UTF-8.
const CapCase CapCases[] = {
    {"Short", "Hillfort", "Hillfort"},
    {"Empty", "", ""},
    {"ExactlyTheCap", std::string(100, 'a'), std::string(100, 'a')},
    {"OneCharacterOver", std::string(101, 'a'), std::string(99, 'a') + Ellipsis},
    // 100 characters of two bytes each: 200 bytes, not over the cap.
    {"ManyBytesFewCharacters", Repeat("\xC3\xA9", 100), Repeat("\xC3\xA9", 100)},
    {"CutBetweenCharacters", Repeat("\xE6\x9D\x91", 150), Repeat("\xE6\x9D\x91", 99) + Ellipsis},
    // Not UTF-8: one character per byte, and the kept part becomes UTF-8 like the ellipsis.
    {"LatinOne", Repeat("\xE9", 150), Repeat("\xC3\xA9", 99) + Ellipsis},
    {"TwoMebibytes", std::string(2 << 20, 'v'), std::string(99, 'v') + Ellipsis},
};

class NameCapTable : public testing::TestWithParam<CapCase> {};

TEST_P(NameCapTable, KeepsAHundredCharactersAtMost) {
    EXPECT_EQ(CappedName(GetParam().text), GetParam().capped);
}

INSTANTIATE_TEST_SUITE_P(Names, NameCapTable, testing::ValuesIn(CapCases),
                         [](const testing::TestParamInfo<CapCase>& info) {
                             return info.param.name;
                         });

const std::string LongName = std::string(2 << 20, 'N');
const std::string CappedLongName = std::string(99, 'N') + Ellipsis;

// Puts a name of two mebibytes into each place a page can supply one. The values behind the long
// names, such as population 10 and amount 790, show that the parsers still go on from the end of
// the full name.
TEST(NameCap, NamesAreCappedWhereThePagesAreRead) {
    Account account;
    ParseProfilePage("<td>Tribe:</td><td>" + LongName +
                         "</td><td>Alliance:</td><td><a href=\"allianz.php?aid=3\">" + LongName +
                         "</a></td><td>Villages:</td><td>1</td><table><tr><td>Name</td>"
                         "<td>Coordinates</td></tr><tr><td><a href=\"k\">" +
                         LongName + "</a></td><td>10</td><td>(1|1)</td></tr></table>",
                     account);
    EXPECT_EQ(account.tribe, CappedLongName);
    EXPECT_EQ(account.allianceName, CappedLongName);
    ASSERT_EQ(account.villages.size(), 1u);
    EXPECT_EQ(account.villages[0].name, CappedLongName);
    EXPECT_EQ(account.villages[0].population, "10");

    Account plain;
    // An alliance cell without a link is a case of its own, and its text has to be capped too.
    ParseProfileFields("<td>Alliance:</td><td>" + LongName + "</td>", plain);
    EXPECT_EQ(plain.allianceName, CappedLongName);

    Village village;
    ParseResourceStocks(village, "<div id=\"lres0\"><img title=\"" + LongName +
                                     "\" title=90>790/800<img title=\"Clay\" title=5>1/2<"
                                     "<img title=\"x\">/-3<");
    ASSERT_GE(village.stocks.size(), 2u);
    EXPECT_EQ(village.stocks[0].name, CappedLongName);
    EXPECT_EQ(village.stocks[0].amount, "790");
    EXPECT_EQ(village.stocks[1].name, "Clay");
}

// Builds the overview page as a table of village links after a "Merchants" heading. The order of
// the pairs is the order of the links, which the tests below vary on purpose.
std::string Overview(const std::vector<std::pair<std::string, std::string>>& links) {
    std::string page = "<td>Merchants</td></tr>";
    for (const auto& [query, text] : links)
        page += "<tr><td><a href=\"dorf1.php?" + query + "\">" + text + "</a></td></tr>";
    return page + "</table>";
}

TEST(NameCap, LongVillageNamesStillFindTheirLink) {
    // Shares its first 99 characters with LongName and differs at the hundredth, so both are cut
    // to the same text and a stored, capped name cannot tell them apart.
    const std::string other = std::string(99, 'N') + "x" + std::string(50, 'N');
    Account account;
    account.villages.resize(2);
    account.villages[0].name = CappedName(LongName);
    account.villages[1].name = "Short";
    EXPECT_EQ(
        FindVillageLink(account, 0, Overview({{"newdid=4", "Short"}, {"newdid=3", LongName}})),
        "newdid=3");
    EXPECT_EQ(
        FindVillageLink(account, 1, Overview({{"newdid=3", LongName}, {"newdid=4", "Short"}})),
        "newdid=4");
    // The same village listed twice is still the one village.
    EXPECT_EQ(
        FindVillageLink(account, 0, Overview({{"newdid=3", LongName}, {"newdid=3", LongName}})),
        "newdid=3");
    // Two villages whose names differ only past the kept part: neither is taken.
    EXPECT_EQ(FindVillageLink(account, 0, Overview({{"newdid=3", LongName}, {"newdid=7", other}})),
              "");
    // A name that was never cut is matched whole, first link first, as before.
    account.villages[0].name = CappedLongName;
    // The first link carries the stored text exactly, ellipsis included, and that settles it. If
    // both links were compared after capping, 8 and 3 would clash and the result would be empty.
    EXPECT_EQ(FindVillageLink(account, 0,
                              Overview({{"newdid=8", CappedLongName}, {"newdid=3", LongName}})),
              "newdid=8");
}

struct MarkupCase {
    const char* name;
    std::string text;
    std::string markup;
};

void PrintTo(const MarkupCase& c, std::ostream* out) { *out << c.name; }

// Markup characters are escaped even inside an existing entity, so "&amp;" becomes "&amp;amp;" and
// shows as typed. Control characters are dropped one by one: the escape byte goes, but the "[31m"
// after it stays as ordinary text. The C1 text is written in pieces because a hex escape takes in
// all hex digits that follow, and "\x85b" would be read as one number.
const MarkupCase MarkupCases[] = {
    {"Plain", "The Wood store of Hillfort is full.", "The Wood store of Hillfort is full."},
    {"Link", "<a href='https://evil.example/y'>Lumber</a>",
     "&lt;a href=&apos;https://evil.example/y&apos;&gt;Lumber&lt;/a&gt;"},
    {"Entities", "Fish & \"Chips\" &amp;", "Fish &amp; &quot;Chips&quot; &amp;amp;"},
    {"Image", "<img src=\"file:///etc/passwd\"/>",
     "&lt;img src=&quot;file:///etc/passwd&quot;/&gt;"},
    {"C0", "a\nb\tc\x1b[31md\x7f", "abc[31md"},
    {"C1",
     "a\xC2\x85"
     "b\xC2\x9B"
     "c",
     "abc"},
    {"Bidi", "x\xE2\x80\xAEy\xE2\x81\xA6z\xE2\x80\x8F\xD8\x9C!", "xyz!"},
    {"KeptUnicode", "Caf\xC3\xA9 \xE2\x80\xA6 \xF0\x9F\x8C\xBE",
     "Caf\xC3\xA9 \xE2\x80\xA6 \xF0\x9F\x8C\xBE"},
    // Not UTF-8: read as Latin-1, where 0x85 is a control; the rest becomes UTF-8.
    {"LatinOne", "caf\xE9\x85<", "caf\xC3\xA9&lt;"},
};

class NotificationMarkupTable : public testing::TestWithParam<MarkupCase> {};

TEST_P(NotificationMarkupTable, ShowsTheTextLiterally) {
    EXPECT_EQ(NotificationMarkup(GetParam().text), GetParam().markup);
}

INSTANTIATE_TEST_SUITE_P(Texts, NotificationMarkupTable, testing::ValuesIn(MarkupCases),
                         [](const testing::TestParamInfo<MarkupCase>& info) {
                             return info.param.name;
                         });

}  // namespace
