/*
 * Looks up single pixels by world position and compares colours within a tolerance.
 */
#include "support/PixelChecks.h"

#include <gtest/gtest.h>

namespace testsupport {

// World y grows upwards and image rows downwards, hence the minus: in a 1920 by 1080 image, world
// (10, 20) is pixel (970, 520). The casts drop fractions.
engine::Color32 At(const engine::Image& image, engine::Vector2 world) {
    return image.GetPixel(static_cast<int>(image.width / 2.0f + world.x),
                          static_cast<int>(image.height / 2.0f - world.y));
}

void ExpectNear(engine::Color32 actual, engine::Color32 expected, int tolerance) {
    ExpectNear(actual, expected, std::string(), tolerance);
}

void ExpectNear(engine::Color32 actual, engine::Color32 expected, const std::string& where, int tolerance) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}

}  // namespace testsupport
