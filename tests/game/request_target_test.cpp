// Which parts of a page may go into a request target, and which never do.
#include "game/request_target.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// One text for a checker and the answer expected of it. The text is a std::string so that it can
// hold a NUL byte, at which a plain C string would end.
struct PartCase {
    std::string part;
    bool safe;
};

TEST(RequestTarget, VillageQueriesOfTheGamesFormAloneAreSafe) {
    // The safe rows start with newdid= and digits, and any further pair has both a name and a
    // value. The 9 in the sized string counts the eight characters of newdid=5 plus the NUL, so
    // that row differs from a safe text by its last byte alone.
    const PartCase cases[] = {
        {"newdid=5", true},
        {"newdid=12&uid=3", true},
        {"newdid=007&a_b=c-d.e&X9=", true},
        {"", false},
        {"newdid=", false},
        {"newdid=5&", false},
        {"newdid=5&=1", false},
        {"newdid=5&a", false},
        {"newdid=5&a=1=2", false},
        {"newdid=5&&a=1", false},
        {"newdid=5&amp;a=1", false},  // the page's own escaping is not undone
        {"newdid=x", false},
        {"NEWDID=5", false},
        {" newdid=5", false},
        {"newdid=5 ", false},
        {"newdid=-5", false},
        {"newdid=5#top", false},
        {"newdid=5&c=a/b", false},
        {"newdid=5&c=%0d%0a", false},
        {"newdid=5&c=a+b", false},
        {"newdid=5&c=\xd9\xa1", false},
        {"newdid=5 HTTP/1.1\r\nHost: elsewhere\r\n\r\nGET /build.php?a=1&c=upgrade", false},
        {std::string("newdid=5\0", 9), false},
        {"id=5", false},
    };
    for (const PartCase& c : cases) EXPECT_EQ(IsSafeVillageQuery(c.part), c.safe) << c.part;
}

// An empty id counts as safe, whereas an empty query does not. Leading zeros are fine in both.
TEST(RequestTarget, PlayerIdsAreDigitsOrNothing) {
    const PartCase cases[] = {
        {"", true},        {"42", true},          {"0042", true},
        {"4 2", false},    {"42\r\nX: y", false}, {"-1", false},
        {"42&x=1", false}, {"\xd9\xa1", false},   {std::string("4\0", 2), false},
    };
    for (const PartCase& c : cases) EXPECT_EQ(IsSafePlayerId(c.part), c.safe) << c.part;
}

TEST(RequestTarget, SafePartsMakeTheirTargetsAndOthersAreRefused) {
    EXPECT_EQ(BuildPageTarget("id=7"), "/build.php?id=7");
    EXPECT_EQ(VillageSwitchTarget("newdid=12&uid=3"), "/dorf1.php?newdid=12&uid=3");
    EXPECT_EQ(PlayerProfileTarget("42"), "/spieler.php?uid=42");
    EXPECT_EQ(PlayerProfileTarget(""), "/spieler.php?uid=");
    EXPECT_THROW(BuildPageTarget(""), UnsafeRequestPart);
    EXPECT_THROW(BuildPageTarget("id=1 HTTP/1.1\r\nHost: x"), UnsafeRequestPart);
    EXPECT_THROW(VillageSwitchTarget(""), UnsafeRequestPart);
    EXPECT_THROW(VillageSwitchTarget("newdid=1\r\n"), UnsafeRequestPart);
    EXPECT_THROW(PlayerProfileTarget("1\r\n"), UnsafeRequestPart);
    // EXPECT_THROW would check the type of the exception only, so it is caught by hand to compare
    // the message too. ADD_FAILURE is reached only when nothing is thrown.
    try {
        VillageSwitchTarget("newdid=1 x");
        ADD_FAILURE() << "no exception";
    } catch (const UnsafeRequestPart& error) {
        EXPECT_STREQ(error.what(), "The game server's link for this village could not be used.");
    }
}
}  // namespace
