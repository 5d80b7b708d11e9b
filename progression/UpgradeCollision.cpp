/*
 * Picks the ground bounce settings for the current level: curve mode interpolates the top velocity
 * and passes both end curves on for CalculateCurvedFactor to blend, while table mode returns the
 * level's entry.
 */
#include "progression/UpgradeCollision.h"

#include <string>

#include "framework/CustomDebug.h"
#include "platform/math/Mathf.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(UpgradeCollision);

VelocityInfo UpgradeCollision::CurrentVelocityValue() {
    if (isUseCurveForValues) {
        VelocityInfo info;
        info.maxVelocity = CalculateFloatValue(true, {}, startVelocityInfo.maxVelocity, finishVelocityInfo.maxVelocity,
                                               maxVelocityCurve);
        // velocityCurve stays unset on purpose of the blend: CalculateCurvedFactor would use it
        // first and ignore these curves.
        info.startCurve = startVelocityInfo.velocityCurve;
        info.finishCurve = finishVelocityInfo.velocityCurve;
        info.curveChangingCurve = velocityCurveCurve;
        // Level 25 of 100 gives 0.25; a maxLevel of 0 gives 0 instead of a division by zero.
        info.curveChangingFactor = maxLevel != 0 ? static_cast<float>(Level()) / static_cast<float>(maxLevel) : 0.0f;
        return info;
    }
    if (velocityInfos.empty()) {
        CustomDebug::LogWarning(std::string("Velocity array for upgrade ") + TypeName() + " is empty!");
        return {};
    }
    return velocityInfos[static_cast<std::size_t>(TableIndex(velocityInfos.size()))];
}
