/*
 * Holds the bounce settings in two forms, a table indexed by level or a start and finish pair with
 * curves, and the inherited isUseCurveForValues decides which is read.
 */
#pragma once
#include <optional>
#include <vector>

#include "progression/UpgradeInfo.h"
#include "progression/VelocityInfo.h"

// The ground bounce: CurrentVelocityValue is what the ground bounces with.
class UpgradeCollision : public UpgradeInfo {
public:
    std::vector<VelocityInfo> velocityInfos;
    VelocityInfo startVelocityInfo;
    VelocityInfo finishVelocityInfo;
    std::optional<engine::AnimationCurve> maxVelocityCurve;
    // Its value at the level fraction weighs the two end curves: 0 keeps the start curve, 1 the
    // finish curve.
    std::optional<engine::AnimationCurve> velocityCurveCurve;

    template <class V>
    void Fields(V& v) {
        UpgradeInfo::Fields(v);
        v("velocityInfos", velocityInfos);
        v("startVelocityInfo", startVelocityInfo);
        v("finishVelocityInfo", finishVelocityInfo);
        v("maxVelocityCurve", maxVelocityCurve);
        v("velocityCurveCurve", velocityCurveCurve);
    }

    VelocityInfo CurrentVelocityValue();
};
