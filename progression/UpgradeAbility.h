/*
 * Describes an upgrade whose value is a set of four accelerations, kept both as a table and as a
 * start and finish pair with curves; the inherited isUseCurveForValues decides which form
 * CurrentGravityValue reads.
 */
#pragma once
#include <optional>
#include <vector>

#include "progression/UpgradeInfo.h"

// The penguin's ability accelerations of one level.
struct GravityInfo {
    float xVelocityAcceleration = 0.0f;
    float upMovingAcceleration = 0.0f;
    float downMovingAcceleration = 0.0f;
    float downUpMovingAcceleration = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("xVelocityAcceleration", xVelocityAcceleration);
        v("upMovingAcceleration", upMovingAcceleration);
        v("downMovingAcceleration", downMovingAcceleration);
        v("downUpMovingAcceleration", downUpMovingAcceleration);
    }
};

class UpgradeAbility : public UpgradeInfo {
public:
    std::vector<GravityInfo> gravityInfos;
    // Read only in curve mode, where gravityInfos is ignored.
    GravityInfo startGravity;
    GravityInfo finishGravity;
    // One curve per acceleration lets each grow at its own pace; an empty optional means that none
    // was given.
    std::optional<engine::AnimationCurve> xVelocityAccelerationCurve;
    std::optional<engine::AnimationCurve> upMovingAccelerationCurve;
    std::optional<engine::AnimationCurve> downMovingAccelerationCurve;
    std::optional<engine::AnimationCurve> downUpMovingAccelerationCurve;

    template <class V>
    void Fields(V& v) {
        // The inherited fields go first; without this call the visitor would miss them.
        UpgradeInfo::Fields(v);
        v("gravityInfos", gravityInfos);
        v("startGravity", startGravity);
        v("finishGravity", finishGravity);
        v("xVelocityAccelerationCurve", xVelocityAccelerationCurve);
        v("upMovingAccelerationCurve", upMovingAccelerationCurve);
        v("downMovingAccelerationCurve", downMovingAccelerationCurve);
        v("downUpMovingAccelerationCurve", downUpMovingAccelerationCurve);
    }

    GravityInfo CurrentGravityValue();
};
