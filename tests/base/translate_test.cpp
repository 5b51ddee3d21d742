// Values put into a translated text: in order, by position where a translation
// moves them, and never a crash on a placeholder without its value.
#include "base/translate.h"

#include <gtest/gtest.h>

namespace {

struct FillCase {
    const char* name;
    const char* text;
    std::string filled;
};

void PrintTo(const FillCase& c, std::ostream* out) { *out << c.name; }

const FillCase FillCases[] = {
    {"InOrder", "%s on %s", "anna on https://game.example"},
    {"ByPosition", "%2$s: %1$s", "https://game.example: anna"},
    {"PercentSign", "100%% of %s", "100% of anna"},
    {"MissingValue", "%s, %s and %s", "anna, https://game.example and %s"},
    {"PositionPastTheValues", "%3$s", "%3$s"},
    {"NotAPlaceholder", "50% %d %", "50% %d %"},
    {"NoPlaceholder", "Logged in", "Logged in"},
};

class FillTest : public testing::TestWithParam<FillCase> {};

TEST_P(FillTest, PutsTheValuesIn) {
    EXPECT_EQ(Fill(GetParam().text, {"anna", "https://game.example"}), GetParam().filled);
}

INSTANTIATE_TEST_SUITE_P(Texts, FillTest, testing::ValuesIn(FillCases),
                         [](const testing::TestParamInfo<FillCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(FillTest, LeavesPercentInAValueAlone) { EXPECT_EQ(Fill("%s!", {"5%s"}), "5%s!"); }

}  // namespace
