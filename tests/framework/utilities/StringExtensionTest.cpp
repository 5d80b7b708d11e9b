/*
 * Checks the string helpers, with tables of input and expected text for number shortening and
 * snake case, and direct calls for removal, replacement, parsing and searching. The helpers are
 * called without any engine setup, so plain gtest fixtures are enough.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/utilities/StringExtension.h"

namespace {

namespace SE = StringExtension;

struct TextCase {
    const char* input;
    const char* expected;
};

class ShortNumberFormTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ShortNumberFormTest, Truncates) { EXPECT_EQ(SE::GetShortNumberForm(GetParam().input), GetParam().expected); }

// Each run of digits is shortened by its length, not its value: four to six digits give k, seven
// or more give M, and shorter runs stay, so 0999 becomes 0.9k. One decimal is cut, not rounded
// (1299 gives 1.2k), and is left out when it is zero (1050 gives 1k) or when three or more whole
// digits remain (123456 gives 123k). A comma or point ends a run, so 1,234 holds two short runs
// and is unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, ShortNumberFormTest,
                         ::testing::Values(TextCase{"1234", "1.2k"}, TextCase{"1299", "1.2k"}, TextCase{"1034", "1k"},
                                           TextCase{"1050", "1k"}, TextCase{"12000", "12k"}, TextCase{"12345", "12.3k"},
                                           TextCase{"123456", "123k"}, TextCase{"1234567", "1.2M"},
                                           TextCase{"1000000", "1M"}, TextCase{"12345678", "12.3M"},
                                           TextCase{"123456789", "123M"}, TextCase{"1234567890", "1234M"},
                                           TextCase{"999", "999"}, TextCase{"0999", "0.9k"}, TextCase{"", ""},
                                           TextCase{"Score 1500 and 20000", "Score 1.5k and 20k"},
                                           TextCase{"-12345 coins", "-12.3k coins"}, TextCase{"x1234y", "x1.2ky"},
                                           TextCase{"12 1234567 123", "12 1.2M 123"}, TextCase{"1,234", "1,234"},
                                           TextCase{"1234.5678", "1.2k.5.6k"}));

class SnakeCaseTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(SnakeCaseTest, EveryCapitalStartsAWord) {
    EXPECT_EQ(SE::PascalToSnakeCase(GetParam().input), GetParam().expected);
}

// A capital gets an underscore before it unless it opens the text, so ABC becomes a_b_c with no
// special case for acronyms. A digit does not start a word: Level2Boss gives level2_boss.
INSTANTIATE_TEST_SUITE_P(Cases, SnakeCaseTest,
                         ::testing::Values(TextCase{"PascalCase", "pascal_case"}, TextCase{"IsUaBuild", "is_ua_build"},
                                           TextCase{"ABC", "a_b_c"}, TextCase{"BeatForce", "beat_force"},
                                           TextCase{"beatForce", "beat_force"}, TextCase{"lower", "lower"},
                                           TextCase{"A", "a"}, TextCase{"", ""},
                                           TextCase{"Level2Boss", "level2_boss"}));

TEST(StringExtensionTest, RemovesOnlyTheNamedCharacters) {
    EXPECT_EQ(SE::RemoveChars("banana", 'a'), "bnn");
    // Just the line feed goes; the carriage return of a Windows line end stays.
    EXPECT_EQ(SE::RemoveCharsNewline("a\nb\r\nc"), "ab\rc");
    EXPECT_EQ(SE::RemoveCharsWhiteSpace(" a b\tc "), "ab\tc");
    // Tab, carriage return and 0x01 are dropped, but the line feed is kept.
    EXPECT_EQ(SE::RemoveCharsControl("a\tb\rc\nd\x01"), "abc\nd");
    EXPECT_EQ(SE::RemoveCharsControl("caf\xC3\xA9 \x7F"), "caf\xC3\xA9 \x7F");  // UTF-8 and DEL stay
    EXPECT_EQ(SE::RemoveChars("", 'a'), "");
    EXPECT_TRUE(SE::IsNullOrEmpty(""));
    EXPECT_TRUE(SE::IsNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(SE::IsNullOrEmpty(" "));
}

TEST(StringExtensionTest, ReplaceLastOccurrence) {
    EXPECT_EQ(SE::ReplaceLastOccurrence("a.b.c", ".", "-"), "a.b-c");
    EXPECT_EQ(SE::ReplaceLastOccurrence("abab", "ab", "X"), "abX");
    EXPECT_EQ(SE::ReplaceLastOccurrence("aaa", "aa", "b"), "ab");  // the last start, not the last whole pair
    EXPECT_EQ(SE::ReplaceLastOccurrence("a.b", "-", "+"), "a.b");
    // An empty search text leaves the input as it is, though it could be said to match at the end.
    EXPECT_EQ(SE::ReplaceLastOccurrence("a.b", "", "+"), "a.b");
    EXPECT_EQ(SE::ReplaceLastOccurrence("x.png", ".png", ""), "x");
}

TEST(StringExtensionTest, ParsingFallsBackToTheDefault) {
    EXPECT_EQ(SE::ParseInt("42", -1), 42);
    EXPECT_EQ(SE::ParseInt(" -7 ", -1), -7);
    EXPECT_EQ(SE::ParseInt("", -1), -1);
    EXPECT_EQ(SE::ParseInt("abc", -1), -1);
    EXPECT_EQ(SE::ParseInt("1.5", -1), -1);
    // One above the largest int: an overflow gives the default, not a wrapped or clamped value.
    EXPECT_EQ(SE::ParseInt("2147483648", -1), -1);
    EXPECT_FLOAT_EQ(SE::ParseFloat("1.5", 0), 1.5f);
    EXPECT_FLOAT_EQ(SE::ParseFloat("-2e3", 0), -2000.0f);
    EXPECT_FLOAT_EQ(SE::ParseFloat("one", 3.5f), 3.5f);
    EXPECT_EQ(SE::ParseUShort("65535", 1), 65535);
    EXPECT_EQ(SE::ParseUShort("65536", 1), 1);
    // A minus sign does not wrap to 65535; the value is out of range, so the default 1 comes back.
    EXPECT_EQ(SE::ParseUShort("-1", 1), 1);
}

TEST(StringExtensionTest, PredicateSearches) {
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    EXPECT_EQ(SE::IndexOf("ab1c2", isDigit), 2);
    EXPECT_EQ(SE::LastIndexOf("ab1c2", isDigit), 4);
    EXPECT_EQ(SE::IndexOf("abc", isDigit), -1);
    EXPECT_EQ(SE::LastIndexOf("", isDigit), -1);
    // Index 0 is a real match and must stay distinct from the -1 that means none.
    EXPECT_EQ(SE::LastIndexOf("7bc", isDigit), 0);
}

}  // namespace
