/*
 * Checks the text helpers that split, quote, join and count, and the JSON helpers that turn nodes
 * into lists and sets. Most inputs are optional, and absent text is kept apart from empty text:
 * splitting the first gives no tokens, splitting the second gives one empty token. The helpers are
 * static and keep nothing between calls, so these tests need no fixture.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "publisher/utils/QuelbySimpleJsonUtils.h"
#include "publisher/utils/QuelbyStringUtils.h"

namespace publishertest {
namespace {

using S = QuelbyStringUtils;
using Tokens = std::vector<std::string>;

TEST(QuelbyStringUtilsTest, SplitTable) {
    struct Case {
        const char* text;
        const char* delimiters;
        bool trim;
        bool ignoreEmpty;
        Tokens expected;
    };
    // The delimiters are a set of characters, so ";," splits at either one, and an empty set
    // splits nowhere. A delimiter at the end yields a last empty token unless empty tokens are
    // ignored.
    const Case cases[] = {
        {"a,,b", ",", false, false, {"a", "", "b"}},
        {"a,,b", ",", false, true, {"a", "b"}},
        {"a, b", ",", true, false, {"a", "b"}},
        {"a,b,", ",", false, false, {"a", "b", ""}},
        {"a,b,", ",", false, true, {"a", "b"}},
        {"", ",", false, false, {""}},
        {"", ",", false, true, {}},
        {"a;b,c", ";,", false, false, {"a", "b", "c"}},
        {"a,b", "", false, false, {"a,b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " | " + c.delimiters);
        EXPECT_EQ(S::Split(std::string(c.text), std::string(c.delimiters), c.trim, c.ignoreEmpty), c.expected);
    }
    EXPECT_EQ(S::Split(std::nullopt, std::string(","), false, false), Tokens{});
    // The last argument is a pair of opening and closing characters. Delimiters between them do
    // not split, and the pair itself stays in the token.
    EXPECT_EQ(S::Split(std::string("a,(b,c),d"), std::string(","), false, false, std::string("()")),
              (Tokens{"a", "(b,c)", "d"}));
    // A single character is no pair, so it is refused.
    EXPECT_THROW(S::Split(std::string("a"), std::string(","), false, false, std::string("(")), std::invalid_argument);
    EXPECT_EQ(S::DelimitedListToStringList(std::string("a;b,c"), std::string(";,")), (Tokens{"a", "b", "c"}));
    EXPECT_EQ(S::CommaDelimitedListToStringList(std::string("a,\"b,c\",d")), (Tokens{"a", "\"b,c\"", "d"}));
}

TEST(QuelbyStringUtilsTest, QuotedListsAndUnquoting) {
    EXPECT_EQ(S::QuoteDelimitedListToStringList(std::string("a,'b,c',d"), '\'', ',', false),
              (Tokens{"a", "'b,c'", "d"}));
    // Unlike Split, this one adds no empty token after a final delimiter.
    EXPECT_EQ(S::QuoteDelimitedListToStringList(std::string("a,b,"), '\'', ',', false), (Tokens{"a", "b"}));
    // Blanks outside the quotes go, then the quotes and the blank left before the closing one. A
    // doubled quote becomes a single one, and backslash-t becomes a tab.
    EXPECT_EQ(S::UnQuote(std::string("  \"say \"\"hi\"\"\\tnow \"  ")), "say \"hi\"\tnow");
    EXPECT_EQ(S::UnQuote(std::string("   ")), "");
    EXPECT_EQ(S::StripFirstAndLastCharacter(std::string("ab")), "");
    // An absent element is written as nothing between its delimiters, but an absent collection as
    // the word "null".
    EXPECT_EQ(S::CollectionToDelimitedString(std::vector<S::Text>{"a", std::nullopt, "b"}, ","), "a,,b");
    EXPECT_EQ(S::CollectionToDelimitedString(std::nullopt, ","), "null");
    EXPECT_TRUE(S::IsNullOrEmpty(std::string(" \t")));
}

TEST(QuelbyStringUtilsTest, CountsAndInvariantNumbers) {
    // A count of 1 is left out, and parsing text without "=" gives 1 back, so both directions
    // agree.
    EXPECT_EQ(S::CombineStringWithCount("apple", 1), "apple");
    EXPECT_EQ(S::CombineStringWithCount("apple", 3), "apple=3");
    EXPECT_THROW(S::CombineStringWithCount("apple", 0), std::invalid_argument);
    // "=" separates text and count, so text that contains it could not be parsed back.
    EXPECT_THROW(S::CombineStringWithCount("a=b", 2), std::invalid_argument);
    S::Text value;
    // Starts at -1 so that the 0 after a failed parse is known to come from the call. The text is
    // filled in even then.
    int count = -1;
    EXPECT_FALSE(S::TryParsingCombinedStringWithCount(std::string("apple=x"), value, count));
    EXPECT_EQ(value, "apple");
    EXPECT_EQ(count, 0);
    // Blanks around the number are accepted, and what follows a second "=" is ignored.
    EXPECT_TRUE(S::TryParsingCombinedStringWithCount(std::string("apple= 4 =9"), value, count));
    EXPECT_EQ(count, 4);
    EXPECT_TRUE(S::TryParsingCombinedStringWithCount(std::string("pear"), value, count));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(S::ToUniString(1.5), "1.5");
    EXPECT_EQ(S::ToUniString(true), "true");
}

TEST(QuelbyStringUtilsTest, JsonArrays) {
    auto wrapped = QuelbySimpleJsonUtils::EnsureJsonArray(QYJsonNode::Text("x"));
    ASSERT_TRUE(wrapped && wrapped->IsArray());
    EXPECT_EQ(wrapped->Count(), 1);
    EXPECT_FALSE(QuelbySimpleJsonUtils::EnsureJsonArray(std::nullopt));
    // The list keeps order and repeats; the set below merges the two "b" and holds 2.
    auto list = QuelbySimpleJsonUtils::CreateList(QuelbySimpleJsonUtils::CreateJsonArray(Tokens{"b", "a", "b"}));
    EXPECT_EQ(list, (Tokens{"b", "a", "b"}));
    EXPECT_EQ(QuelbySimpleJsonUtils::CreateHashSet(QYJsonNode::Parse("[\"b\",\"a\",\"b\"]"))->size(), 2u);
}

}  // namespace
}  // namespace publishertest
