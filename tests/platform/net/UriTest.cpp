/*
 * Checks percent-escaping of text by bytes, in both directions, and how unescaping treats broken
 * sequences.
 */
#include <gtest/gtest.h>

#include "platform/net/Uri.h"

using engine::Uri;

namespace {

TEST(UriTest, EscapeDataStringKeepsOnlyUnreservedCharacters) {
    struct Case {
        std::string text, escaped;
    };
    // The explicit length keeps the zero byte in "a\0b", which a plain literal would end at.
    const Case cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"a+b", "a%2Bb"},
        {"id&admin=1", "id%26admin%3D1"},
        {"x?y#z/w", "x%3Fy%23z%2Fw"},
        {"100%", "100%25"},
        {"\"quoted\"", "%22quoted%22"},
        {"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"},  // UTF-8 bytes
        {std::string("a\0b", 3), "a%00b"},
        {"\r\n", "%0D%0A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Uri::EscapeDataString(c.text), c.escaped) << c.text;
        EXPECT_EQ(Uri::UnescapeDataString(c.escaped), c.text) << c.escaped;
    }
}

TEST(UriTest, UnescapeLeavesMalformedSequences) {
    EXPECT_EQ(Uri::UnescapeDataString("%"), "%");
    EXPECT_EQ(Uri::UnescapeDataString("%4"), "%4");
    // Bad digits are copied through and decoding goes on behind them: "%zz" stays and "%41"
    // becomes "A".
    EXPECT_EQ(Uri::UnescapeDataString("%zz%41"), "%zzA");
    // Lowercase digits work too, and the byte is returned even though it is not valid UTF-8 alone.
    EXPECT_EQ(Uri::UnescapeDataString("%e9"), "\xE9");
}

}  // namespace
