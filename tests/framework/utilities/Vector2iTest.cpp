/*
 * Checks an integer grid vector: reading it from text, writing it back, arithmetic, distance,
 * equality, hashing and conversion to a 3D vector. The text cases share one table, and the other
 * tests call the type directly.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <unordered_set>

#include "framework/utilities/Vector2i.h"

namespace {

struct TextCase {
    const char* text;
    Vector2i expected;
};

class Vector2iTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(Vector2iTextTest, ReadsTwoSpaceSeparatedNumbers) {
    const Vector2i v(GetParam().text);
    EXPECT_EQ(v.x, GetParam().expected.x) << '"' << GetParam().text << '"';
    EXPECT_EQ(v.y, GetParam().expected.y) << '"' << GetParam().text << '"';
}

// The text is split at spaces and empty pieces are ignored. Any count but two gives (0, 0), so 1 2
// 3 is not cut to its first two numbers, and a tab does not separate. With two pieces, each is
// parsed alone: a bad or overflowing one becomes 0 and the other keeps its value.
INSTANTIATE_TEST_SUITE_P(Cases, Vector2iTextTest,
                         ::testing::Values(TextCase{"3 -1", {3, -1}}, TextCase{"  3   -1  ", {3, -1}},
                                           TextCase{"3  -1", {3, -1}},  // the ToString form
                                           TextCase{"3", {0, 0}}, TextCase{"1 2 3", {0, 0}}, TextCase{"", {0, 0}},
                                           TextCase{"   ", {0, 0}}, TextCase{"a 4", {0, 4}}, TextCase{"4 1.5", {4, 0}},
                                           TextCase{"3\t-1", {0, 0}}, TextCase{"2147483648 1", {0, 1}}));

TEST(Vector2iTest, TextFormReadsBack) {
    const Vector2i v{3, -1};
    EXPECT_EQ(v.ToString(), "3  -1");
    EXPECT_EQ(Vector2i(v.ToString()), v);
}

TEST(Vector2iTest, GridDistanceAndArithmetic) {
    // Steps along the axes, not a straight line: |1 - 4| + |2 - (-2)| = 3 + 4 = 7.
    EXPECT_EQ(Vector2i::Distance({1, 2}, {4, -2}), 7);
    EXPECT_EQ(Vector2i::Distance({4, -2}, {1, 2}), 7);
    EXPECT_EQ(Vector2i(1, 2) + Vector2i(-3, 5), Vector2i(-2, 7));
    EXPECT_EQ(Vector2i::left + Vector2i::right, Vector2i::zero);
    EXPECT_EQ(Vector2i::up + Vector2i::down, Vector2i::zero);
    EXPECT_EQ(Vector2i::one, Vector2i(1, 1));
    // A sum past the int range wraps instead of overflowing.
    constexpr int kMax = std::numeric_limits<int>::max();
    EXPECT_EQ(Vector2i(kMax, 0) + Vector2i(1, 0), Vector2i(std::numeric_limits<int>::min(), 0));
}

TEST(Vector2iTest, EqualityHashAndConversion) {
    EXPECT_TRUE(Vector2i(2, 3).Equals(Vector2i(2, 3)));
    EXPECT_FALSE(Vector2i(2, 3) == Vector2i(3, 2));
    // The hash is x XOR y, here 5, so (1, 2) and (2, 1) collide.
    EXPECT_EQ(Vector2i(6, 3).GetHashCode(), 6 ^ 3);
    // Those two share a hash, so equality has to keep them apart while the duplicate is dropped.
    std::unordered_set<Vector2i> set{{1, 2}, {1, 2}, {2, 1}};
    EXPECT_EQ(set.size(), 2u);
    const engine::Vector3 v = Vector2i(-4, 7).ConvertToV3();
    EXPECT_EQ(v.x, -4.0f);
    EXPECT_EQ(v.y, 7.0f);
    EXPECT_EQ(v.z, 0.0f);
}

}  // namespace
