/*
 * Checks the Bezier helpers against hand-computed points, then compares sampled curves with one
 * another. The curviness form, which derives its own pivot, is checked against the form that takes
 * an explicit pivot. Points are compared within a small tolerance, so float rounding alone does
 * not fail a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/utilities/Bezier.h"
#include "platform/core/Exceptions.h"

namespace {

using engine::Vector3;
using Modules::Bezier;

// A failed ASSERT leaves only this helper, not the calling test. The size check must stay ahead of
// the loop, which indexes both lists by the size of actual.
void ExpectPoints(const std::vector<Vector3>& actual, const std::vector<Vector3>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5f) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5f) << "point " << i;
        EXPECT_NEAR(actual[i].z, expected[i].z, 1e-5f) << "point " << i;
    }
}

TEST(BezierTest, PointsOnEachCurveKind) {
    ExpectPoints({Bezier::GetLinearPoint({0, 0, 0}, {4, 2, 0}, 0.25f)}, {{1, 0.5f, 0}});
    // The end is passed before the pivot. At t = 0.5 start, end and pivot weigh 0.25, 0.25 and
    // 0.5, so x = 0.5 + 0.5 = 1 and y = -0.5.
    ExpectPoints({Bezier::GetQuadraticPoint({0, 0, 0}, {2, 0, 0}, {1, -1, 0}, 0.5f)}, {{1, -0.5f, 0}});
    ExpectPoints({Bezier::GetCubicPoint({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, 0.5f)}, {{0.5f, 0.75f, 0}});
    // The ends of every kind.
    ExpectPoints({Bezier::GetCubicPoint({1, 2, 3}, {4, 5, 6}, {9, 9, 9}, {-9, -9, -9}, 0.0f)}, {{1, 2, 3}});
    ExpectPoints({Bezier::GetQuadraticPoint({1, 2, 3}, {4, 5, 6}, {9, 9, 9}, 1.0f)}, {{4, 5, 6}});
}

TEST(BezierTest, SampledCurvesLeaveOutTheStartAndEndAtTheEnd) {
    // Samples lie at t = i / count for i from 1 to count, here 0.25, 0.5, 0.75 and 1. A count of
    // zero gives an empty list, a negative one throws.
    ExpectPoints(Bezier::GetLinearCurve({0, 0, 0}, {4, 0, 0}, 4), {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    ExpectPoints(Bezier::GetQuadraticCurve({0, 0, 0}, {2, 0, 0}, Vector3{1, -1, 0}, 2), {{1, -0.5f, 0}, {2, 0, 0}});
    ExpectPoints(Bezier::GetCubicCurve({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, 1), {{1, 0, 0}});
    EXPECT_TRUE(Bezier::GetLinearCurve({0, 0, 0}, {4, 0, 0}, 0).empty());
    EXPECT_TRUE(Bezier::GetCubicCurve({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, 0).empty());
    EXPECT_THROW(Bezier::GetLinearCurve({0, 0, 0}, {4, 0, 0}, -1), engine::ArgumentOutOfRangeException);
}

// Plain cubic weights would not pass here: at t = 0.2 they give y = 3 * 0.2 * 0.8 * 3 = 1.44,
// while the quadratic gives 2 * 0.2 * 0.8 * 3 = 0.96.
TEST(BezierTest, CubicWithEqualPivotsIsTheQuadraticCurve) {
    const Vector3 pivot{1, 3, 0};
    ExpectPoints(Bezier::GetCubicCurve({0, 0, 0}, {2, 0, 0}, pivot, pivot, 5),
                 Bezier::GetQuadraticCurve({0, 0, 0}, {2, 0, 0}, pivot, 5));
}

// The pivot is the midpoint moved right by curviness times half the distance between the ends. For
// (0,0) to (2,0) and curviness 1 that is (1,0) plus (0,-1); a negative curviness moves it left.
TEST(BezierTest, CurvinessBendsToTheRightOfTheDirection) {
    const Vector3 start{0, 0, 0};
    const Vector3 end{2, 0, 0};
    ExpectPoints(Bezier::GetQuadraticCurve(start, end, 1.0f, 6),
                 Bezier::GetQuadraticCurve(start, end, Vector3{1, -1, 0}, 6));
    ExpectPoints(Bezier::GetQuadraticCurve(start, end, -0.5f, 6),
                 Bezier::GetQuadraticCurve(start, end, Vector3{1, 0.5f, 0}, 6));
    // Going up the y axis, the right is +x.
    ExpectPoints(Bezier::GetQuadraticCurve({0, 0, 0}, {0, 4, 0}, 1.0f, 3),
                 Bezier::GetQuadraticCurve({0, 0, 0}, {0, 4, 0}, Vector3{2, 2, 0}, 3));
    // The pivot lies in the z = 0 plane whatever the ends' z.
    ExpectPoints(Bezier::GetQuadraticCurve({0, 0, 2}, {2, 0, 2}, 1.0f, 2),
                 Bezier::GetQuadraticCurve({0, 0, 2}, {2, 0, 2}, Vector3{1, -1, 0}, 2));
    // With no curviness the pivot is the midpoint, and the quadratic then reduces to evenly spaced
    // points on the line.
    ExpectPoints(Bezier::GetQuadraticCurve(start, end, 0.0f, 4), Bezier::GetLinearCurve(start, end, 4));
}

TEST(BezierTest, CurvinessWithoutADirectionGivesFinitePoints) {
    // Ends that meet, or differ only in z, have no right-hand side.
    for (const Vector3 end : {Vector3{1, 1, 0}, Vector3{1, 1, 4}}) {
        for (const Vector3& p : Bezier::GetQuadraticCurve({1, 1, 0}, end, 2.0f, 4)) {
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        }
    }
    ExpectPoints(Bezier::GetQuadraticCurve({1, 1, 0}, {1, 1, 0}, 2.0f, 2), {{1, 1, 0}, {1, 1, 0}});
}

}  // namespace
