/*
 * Works out the ability's accelerations for the present level, either from start and finish values
 * with curves or from a table with one entry per step.
 */
#include "progression/UpgradeAbility.h"

#include <string>

#include "framework/CustomDebug.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(UpgradeAbility);

GravityInfo UpgradeAbility::CurrentGravityValue() {
    // Curve mode passes an empty table, so each acceleration depends only on its own start, finish
    // and curve.
    if (isUseCurveForValues) {
        GravityInfo info;
        info.xVelocityAcceleration =
            CalculateFloatValue(true, {}, startGravity.xVelocityAcceleration, finishGravity.xVelocityAcceleration,
                                xVelocityAccelerationCurve);
        info.upMovingAcceleration = CalculateFloatValue(true, {}, startGravity.upMovingAcceleration,
                                                        finishGravity.upMovingAcceleration, upMovingAccelerationCurve);
        info.downMovingAcceleration =
            CalculateFloatValue(true, {}, startGravity.downMovingAcceleration, finishGravity.downMovingAcceleration,
                                downMovingAccelerationCurve);
        info.downUpMovingAcceleration =
            CalculateFloatValue(true, {}, startGravity.downUpMovingAcceleration, finishGravity.downUpMovingAcceleration,
                                downUpMovingAccelerationCurve);
        return info;
    }
    // Without entries there is nothing to index, so the caller gets all zeros and a warning
    // instead of a read outside the vector.
    if (gravityInfos.empty()) {
        CustomDebug::LogWarning(std::string("Gravity array for upgrade ") + TypeName() + " is empty!");
        return {};
    }
    return gravityInfos[static_cast<std::size_t>(TableIndex(gravityInfos.size()))];
}
