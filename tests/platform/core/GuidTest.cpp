/*
 * Checks that Guid text survives parsing and printing, that malformed text is refused, and that
 * new values are random yet can be made repeatable. TryParse reports bad text through an empty
 * result, while Parse and ToString throw FormatException. The random source is shared static
 * state, so the fixture resets statics around each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <unordered_set>

#include "platform/core/Exceptions.h"
#include "platform/core/Guid.h"
#include "platform/core/StaticState.h"

using namespace engine;

namespace {

class GuidTest : public ::testing::Test {
protected:
    void SetUp() override { StaticState::ResetAll(); }
    void TearDown() override { StaticState::ResetAll(); }
};

TEST_F(GuidTest, ParsesEveryTextFormToTheSameValue) {
    const std::string canonical = "3f2a0c1e-9b4d-4e7a-8c21-00ff10abcdef";
    const char* forms[] = {"3f2a0c1e-9b4d-4e7a-8c21-00ff10abcdef",   "3F2A0C1E-9B4D-4E7A-8C21-00FF10ABCDEF",
                           "3f2a0c1e9b4d4e7a8c2100ff10abcdef",       "{3f2a0c1e-9b4d-4e7a-8c21-00ff10abcdef}",
                           "(3f2a0c1e-9b4d-4e7a-8c21-00ff10abcdef)", "  3f2a0c1e-9b4d-4e7a-8c21-00ff10abcdef\n"};
    for (const char* text : forms) {
        auto g = Guid::TryParse(text);
        ASSERT_TRUE(g) << text;
        EXPECT_EQ(g->ToString(), canonical) << text;
    }
    Guid g = Guid::Parse(canonical);
    EXPECT_EQ(g.ToString("N"), "3f2a0c1e9b4d4e7a8c2100ff10abcdef");
    EXPECT_EQ(g.ToString("B"), "{" + canonical + "}");
    // Bytes follow the order of the text: the first is 0x3f, where a little-endian first group
    // would give 0x1e.
    EXPECT_EQ(g.bytes()[0], 0x3f);
    EXPECT_EQ(Guid::Empty.ToString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(Guid(), Guid::Empty);
}

TEST_F(GuidTest, RejectsMalformedText) {
    // In order: empty, 31 digits, a non-hex digit, a hyphen one place late, unmatched brackets, 33
    // digits, and a sign that a lenient number parser would accept.
    const char* bad[] = {"",
                         "3f2a0c1e-9b4d-4e7a-8c21-00ff10abcde",
                         "3f2a0c1e-9b4d-4e7a-8c21-00ff10abcdeg",
                         "3f2a0c1e9-b4d-4e7a-8c21-00ff10abcdef",
                         "{3f2a0c1e-9b4d-4e7a-8c21-00ff10abcdef)",
                         "3f2a0c1e-9b4d-4e7a-8c21-00ff10abcdef0",
                         "+f2a0c1e9b4d4e7a8c2100ff10abcdef"};
    for (const char* text : bad) EXPECT_FALSE(Guid::TryParse(text)) << text;
    EXPECT_THROW(Guid::Parse("nope"), FormatException);
    EXPECT_THROW((void)Guid::Empty.ToString("X"), FormatException);
}

TEST_F(GuidTest, NewGuidIsRandomVersionFourAndRepeatableWithASource) {
    std::unordered_set<Guid> seen;
    for (int i = 0; i < 1000; ++i) {
        Guid g = Guid::NewGuid();
        std::string text = g.ToString();
        // Index 14 starts the third group (8 + 1 + 4 + 1) and holds the version. Index 19 starts
        // the fourth, whose top two bits are 10, leaving only 8, 9, a or b.
        EXPECT_EQ(text[14], '4') << text;
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 1000u);

    auto seeded = [] {
        // The closure owns its copy of state, so each call to seeded() gives a generator that
        // starts again from 7.
        std::uint64_t state = 7;
        return [state]() mutable { return state = state * 6364136223846793005ull + 1442695040888963407ull; };
    };
    Guid::SetRandomSource(seeded());
    Guid first = Guid::NewGuid();
    Guid::SetRandomSource(seeded());
    EXPECT_EQ(Guid::NewGuid(), first);
}

}  // namespace
