/*
 * Checks which strings a field link's query may consist of: lowercase "id=", then one or more
 * ASCII digits.
 */
#include "queue/field_query.h"

#include <gtest/gtest.h>

#include <string>

TEST(FieldQuery, OnlyIdAndDigitsIsSafe) {
    for (const char* safe : {"id=1", "id=18", "id=007", "id=12345678901234567890"})
        EXPECT_TRUE(IsSafeFieldQuery(safe)) << safe;
    // The entry with a NUL needs its explicit length of 5; built from the literal alone it would
    // end up as "id=1", which is accepted.
    const std::string unsafe[] = {"",       "id=",      "id",          "ID=1",
                                  "id=1;",  "id=1\r\n", "id=-1",       "id=+1",
                                  " id=1",  "id=1 ",    "id=1&a=2",    "id=1\nUPDATE:id=2",
                                  "gid=1",  "id==1",    "id=\xd9\xa1", std::string("id=1\0", 5),
                                  "x:id=1", "id=1x"};
    for (const std::string& query : unsafe) EXPECT_FALSE(IsSafeFieldQuery(query)) << query;
}
