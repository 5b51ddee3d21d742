// Game text read character by character as the windows show it: UTF-8 when the
// whole text is valid UTF-8, else Latin-1.
#include "base/utf8_text.h"

#include <gtest/gtest.h>

namespace {

// One byte string and what decoding at its start must give. With length 0 the codePoint is not
// compared.
struct SequenceCase {
    const char* name;
    std::string bytes;
    size_t length;  ///< 0: not a valid sequence
    char32_t codePoint;
};

void PrintTo(const SequenceCase& c, std::ostream* out) { *out << c.name; }

// C3 A9 carries the bits 3 and 0x29, so 3 * 64 + 0x29 = 0xE9. Among the refused rows, C0 AF would
// spell 0x2F, which fits in one byte; ED A0 80 would be the surrogate 0xD800, and F4 90 80 80
// would be 0x110000, one past the last code point.
const SequenceCase SequenceCases[] = {
    {"Ascii", "a", 1, U'a'},
    {"TwoBytes", "\xC3\xA9", 2, U'\u00E9'},
    {"C1Control", "\xC2\x85", 2, 0x85},
    {"RightToLeftOverride", "\xE2\x80\xAE", 3, 0x202E},
    {"FourBytes", "\xF0\x9F\x8C\xBE", 4, 0x1F33E},
    {"LoneContinuation", "\x85", 0, 0},
    {"CutShort", "\xE2\x80", 0, 0},
    {"Overlong", "\xC0\xAF", 0, 0},
    {"Surrogate", "\xED\xA0\x80", 0, 0},
    {"PastTheLastCodePoint", "\xF4\x90\x80\x80", 0, 0},
    {"LatinOneByte", "\xE9t\xE9", 0, 0},
};

class Utf8SequenceTable : public testing::TestWithParam<SequenceCase> {};

TEST_P(Utf8SequenceTable, TakesOnlyValidShortestForms) {
    const SequenceCase& c = GetParam();
    char32_t code = 0;
    EXPECT_EQ(Utf8SequenceAt(c.bytes, 0, code), c.length);
    // Encoding the code point again must give the same bytes, which holds only if the shortest
    // form was accepted.
    if (c.length != 0) {
        EXPECT_EQ(code, c.codePoint);
        std::string again;
        AppendUtf8(again, code);
        EXPECT_EQ(again, c.bytes);
    }
    // No row is empty, so a length of 0 never equals the size: the text is valid just when one
    // sequence covers all of it.
    EXPECT_EQ(IsValidUtf8(c.bytes), c.length == c.bytes.size());
}

INSTANTIATE_TEST_SUITE_P(Bytes, Utf8SequenceTable, testing::ValuesIn(SequenceCases),
                         [](const testing::TestParamInfo<SequenceCase>& info) {
                             return info.param.name;
                         });

TEST(Utf8Text, DisplayCharactersFollowTheWindowsRule) {
    EXPECT_EQ(DisplayCharacters("caf\xC3\xA9"), U"caf\u00E9");
    // One invalid byte anywhere makes the whole text Latin-1.
    EXPECT_EQ(DisplayCharacters("caf\xC3\xA9 \xE9"), U"caf\u00C3\u00A9 \u00E9");
    EXPECT_EQ(DisplayCharacters("caf\xC3\xA9", 3), U"caf");
    EXPECT_EQ(DisplayCharacters(""), U"");
}

TEST(Utf8Text, DisplayUtf8WritesTheWindowsReadingInUtf8) {
    EXPECT_EQ(DisplayUtf8("caf\xC3\xA9"), "caf\xC3\xA9");
    // A lone E9 is not valid UTF-8, so it is read as Latin-1 and written as the two bytes C3 A9.
    EXPECT_EQ(DisplayUtf8("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(DisplayUtf8(""), "");
}

TEST(Utf8Text, ControlAndDirectionCharactersAreKnown) {
    // Several values sit at the edges of the ranges: 0x7F is in and 0x7E out, 0x9F in and 0xA0
    // out, 0x2069 in and 0x206A out.
    for (char32_t c : {0x00u, 0x0Au, 0x1Bu, 0x7Fu, 0x80u, 0x85u, 0x9Bu, 0x9Fu, 0x061Cu, 0x200Eu,
                       0x200Fu, 0x202Au, 0x202Eu, 0x2066u, 0x2069u})
        EXPECT_TRUE(IsControlOrBidi(c)) << std::hex << static_cast<unsigned>(c);
    for (char32_t c : {0x20u, 0x7Eu, 0xA0u, 0xE9u, 0x2026u, 0x2029u, 0x206Au, 0x1F33Eu})
        EXPECT_FALSE(IsControlOrBidi(c)) << std::hex << static_cast<unsigned>(c);
}

}  // namespace
