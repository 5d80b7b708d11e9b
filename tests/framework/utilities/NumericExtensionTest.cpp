/*
 * Pins down the number helpers and the polynomial solvers, edge cases included. Clamp, Cut and the
 * parity checks run over tables with reversed bounds, NaN, infinities and the limits of int. The
 * solvers are compared through ExpectRoots, which is strict about the order of the roots as well
 * as their values, so a change of formula that only reorders them fails here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/utilities/CubicFunction.h"
#include "framework/utilities/NumericExtension.h"
#include "framework/utilities/QuadraticFunction.h"

namespace {

TEST(NumericExtensionTest, ClampTable) {
    struct Case {
        int value, min, max, expected;
    };
    const Case cases[] = {
        {5, 0, 3, 3},
        {-1, 0, 3, 0},
        {2, 0, 3, 2},
        {0, 0, 3, 0},
        {3, 0, 3, 3},
        // min above max: below min gives min, anything else max.
        {1, 5, 2, 5},
        {7, 5, 2, 2},
        {5, 5, 2, 2},
    };
    // With min 5 and max 2, the value 7 is not below 5 but is above 2, so it gives 2; the value 1
    // is below 5 and gives 5.
    for (const Case& c : cases) {
        EXPECT_EQ(NumericExtension::Clamp(c.value, c.min, c.max), c.expected)
            << c.value << " in " << c.min << ".." << c.max;
    }
    // NaN sorts below every number, so it clamps to min.
    EXPECT_EQ(NumericExtension::Clamp(std::nanf(""), 0.0f, 1.0f), 0.0f);
}

// Cut multiplies by p, ten to the power of tail, drops the fraction as an int and divides again:
// 3.14159 with tail 2 becomes 314.159, then 314, then 3.14. A negative tail cuts before the point:
// 1234.5 with tail -2 becomes 12, then 1200.
TEST(NumericExtensionTest, CutTruncatesAndClampsOutOfRange) {
    struct Case {
        float value;
        int tail;
        float expected;
    };
    // A float cannot hold INT_MAX exactly, so this rounds up to 2147483648.
    const float big = static_cast<float>(std::numeric_limits<int>::max());
    const Case cases[] = {
        {3.14159f, 2, 3.14f},
        {-2.678f, 1, -2.6f},
        {2.999f, 0, 2.0f},
        {-0.99f, 0, 0.0f},
        {1234.5f, -2, 1200.0f},
        // value x p beyond the int range clamps instead of being undefined.
        {1e30f, 0, big},
        {-1e30f, 0, static_cast<float>(std::numeric_limits<int>::min())},
        {1.0f, 40, 0.0f},  // p is infinite: INT_MAX / inf
        {std::numeric_limits<float>::infinity(), 2, big / 100.0f},
        {std::nanf(""), 2, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(NumericExtension::Cut(c.value, c.tail), c.expected) << c.value << " tail " << c.tail;
    }
}

TEST(NumericExtensionTest, Parity) {
    // In C++ -3 % 2 is -1, so an odd check that compares the remainder with 1 would fail on the
    // negative values.
    const int values[] = {0, 1, 2, -3, -4, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    const bool even[] = {true, false, true, false, true, true, false};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(NumericExtension::IsEven(values[i]), even[i]) << values[i];
        EXPECT_EQ(NumericExtension::IsOdd(values[i]), !even[i]) << values[i];
    }
}

void ExpectRoots(const std::vector<float>& actual, const std::vector<float>& expected, float tolerance = 1e-3f) {
    // A failed ASSERT leaves only this helper, and it keeps the loop from reading past the end of
    // a shorter result.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "root " << i;
}

TEST(CubicFunctionTest, RootsInTheMethodsOrder) {
    struct Case {
        const char* name;
        float a, b, c, d;
        std::vector<float> roots;
    };
    const Case cases[] = {
        {"three real", 1, -6, 11, -6, {1, 3, 2}},
        {"scaled leading coefficient", 2, -12, 22, -12, {1, 3, 2}},
        {"one real", 1, 0, 0, -1, {1}},
        {"triple root", 1, -3, 3, -1, {1}},
        // Double roots come with either sign of the intermediate A.
        {"double root, A positive", 1, 0, -3, -2, {2, -1}},
        {"double root, A negative", 1, 0, -3, 2, {-2, 1}},
    };
    // Repeated roots are listed once: x^3 - 3x - 2 is (x-2)(x+1)^2 and gives 2 and -1, two entries
    // instead of three.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRoots(CubicFunction::Solutions(c.a, c.b, c.c, c.d), c.roots);
    }
}

TEST(QuadraticFunctionTest, FourRootsInTheMethodsOrder) {
    // (x-1)(x-2)(x-3)(x-5)
    ExpectRoots(QuadraticFunction::Solutions(1, -11, 41, -61, 30), {5, 1, 3, 2});
    // The leading coefficient is never read.
    ExpectRoots(QuadraticFunction::Solutions(7, -11, 41, -61, 30), {5, 1, 3, 2});
}

TEST(QuadraticFunctionTest, SymmetricPolynomialsWhereTheShiftedCubicTermVanishes) {
    // x^4 - 5x^2 + 4 = (x-1)(x+1)(x-2)(x+2): b = 0.
    ExpectRoots(QuadraticFunction::Solutions(1, 0, -5, 0, 4), {2, -2, 1, -1});
    // (x-1)(x-2)(x-3)(x-4) is symmetric about 2.5: the roots keep that shift.
    ExpectRoots(QuadraticFunction::Solutions(1, -10, 35, -50, 24), {4, 1, 3, 2});
}

TEST(QuadraticFunctionTest, RootsThatAreNotRealAreNaN) {
    // x^4 + 5x^2 + 4 = (x^2+1)(x^2+4): no real root.
    const std::vector<float> roots = QuadraticFunction::Solutions(1, 0, 5, 0, 4);
    // Roots that are not real keep their places in the result, so callers have to test the values
    // and not the size.
    ASSERT_EQ(roots.size(), 4u);
    for (float r : roots) EXPECT_TRUE(std::isnan(r));
}

}  // namespace
