/*
 * Checks free functions that combine, edit, compare and clamp 2D and 3D vectors. Results go
 * through the ExpectVec overloads, which pick the 2D or 3D check by type, so a call returning the
 * wrong dimension is likely to fail to compile.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/utilities/VectorExtension.h"

namespace {

using engine::Vector2;
using engine::Vector3;
namespace VE = VectorExtension;

// EXPECT_FLOAT_EQ allows a few units in the last place, so rounding does not fail a test.
void ExpectVec(Vector3 actual, Vector3 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}
void ExpectVec(Vector2 actual, Vector2 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
}

TEST(VectorExtensionTest, MixedOperationsKeepOrDropTheThirdComponent) {
    const Vector3 v3{1, 2, 3};
    const Vector2 v2{10, 20};
    ExpectVec(VE::ToVector2(v3), Vector2{1, 2});
    ExpectVec(VE::ToVector3(v2), Vector3{10, 20, 0});
    // The first argument decides the result's dimension: a 2D operand leaves z at 3 here, and with
    // the order swapped z is dropped.
    ExpectVec(VE::Add(v3, v2), Vector3{11, 22, 3});
    ExpectVec(VE::Sub(v3, v2), Vector3{-9, -18, 3});
    ExpectVec(VE::Add(v2, v3), Vector2{11, 22});
    ExpectVec(VE::Sub(v2, v3), Vector2{9, 18});
    ExpectVec(VE::Translate(v3, 1, 1, 1), Vector3{2, 3, 4});
    ExpectVec(VE::Translate(v3, Vector3{1, 1, 1}), Vector3{2, 3, 4});
    ExpectVec(VE::Translate(v3, Vector2{1, 1}), Vector3{2, 3, 3});
    ExpectVec(VE::Translate(v2, 1, 1), Vector2{11, 21});
    ExpectVec(VE::Translate(v2, Vector2{1, 1}), Vector2{11, 21});
    // Into 3D, z is the delta itself.
    ExpectVec(VE::Translate(v2, 1, 1, 5), Vector3{11, 21, 5});
}

// The inputs are const and used again on each line, so every edit has to return a changed copy.
TEST(VectorExtensionTest, SingleComponentEdits) {
    const Vector3 v3{1, 2, 3};
    const Vector2 v2{1, 2};
    ExpectVec(VE::SetX(v3, 9), Vector3{9, 2, 3});
    ExpectVec(VE::SetY(v3, 9), Vector3{1, 9, 3});
    ExpectVec(VE::SetZ(v3, 9), Vector3{1, 2, 9});
    ExpectVec(VE::SetX(v2, 9), Vector2{9, 2});
    ExpectVec(VE::SetY(v2, 9), Vector2{1, 9});
    ExpectVec(VE::FlipX(v3), Vector3{-1, 2, 3});
    ExpectVec(VE::FlipY(v3), Vector3{1, -2, 3});
    ExpectVec(VE::FlipZ(v3), Vector3{1, 2, -3});
    ExpectVec(VE::FlipX(v2), Vector2{-1, 2});
    ExpectVec(VE::FlipY(v2), Vector2{1, -2});
}

TEST(VectorExtensionTest, CompareToNeedsEveryComponentStrictlyWithinEpsilon) {
    // The differences are about 0.05, 0.05 and 0, each below 0.1.
    EXPECT_TRUE(VE::CompareTo(Vector3{1, 2, 3}, Vector3{1.05f, 1.95f, 3}, 0.1f));
    EXPECT_FALSE(VE::CompareTo(Vector3{1, 2, 3}, Vector3{1, 2, 3.5f}, 0.1f));  // z alone decides
    EXPECT_FALSE(VE::CompareTo(Vector2{0, 0}, Vector2{0.5f, 0}, 0.5f));        // equal to epsilon is out
    EXPECT_TRUE(VE::CompareTo(Vector2{0, 0}, Vector2{0.25f, -0.25f}, 0.5f));
    // Since the comparison is strict, an epsilon of 0 rejects even equal vectors: 0 < 0 is false.
    EXPECT_FALSE(VE::CompareTo(Vector2{0, 0}, Vector2{0, 0}, 0.0f));
}

TEST(VectorExtensionTest, ClampWorksOnEachComponent) {
    // The bounds are plain numbers applied to x, y and z separately: 5 falls to 1, -5 rises to 0,
    // and 0.5 stays.
    ExpectVec(VE::Clamp(Vector3{5, -5, 0.5f}, 0, 1), Vector3{1, 0, 0.5f});
    ExpectVec(VE::Clamp(Vector2{-2, 2}, -1, 1), Vector2{-1, 1});
    ExpectVec(VE::Clamp(Vector2{0, 1}, 0, 1), Vector2{0, 1});  // the bounds themselves stay
}

}  // namespace
