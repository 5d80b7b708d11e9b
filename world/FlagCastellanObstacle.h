#pragma once
#include "world/AnimatedObstacle.h"

// A flag pole the penguin slides down to its death, for a time in
// proportion to the height at which it hit the pole.
class FlagCastellanObstacle : public AnimatedObstacle {
public:
    // The shortest slide: one frame at 60 a second, so the slide always moves.
    static constexpr float MinSlipDuration = 1.0f / 60.0f;

    engine::Ref<engine::Transform> downFlagTransform;
    engine::Ref<engine::Transform> upFlagTransform;
    float flyingCharacterSlipDuration = 0.0f;

    // Run state.
    float currentFlyingCharacterSlipDuration = 0.0f;

    // The slide time for a penguin whose collider stands at `characterY`.
    float SlipDurationAt(float characterY) const;

    void CollidePreBegin(const CustomCollision2D& currentCollision) override;
    void ObstacleAnimation_State_Complete(engine::TrackEntry*) override {}

    template <class V>
    void Fields(V& v) {
        AnimatedObstacle::Fields(v);
        v("downFlagTransform", downFlagTransform);
        v("upFlagTransform", upFlagTransform);
        v("flyingCharacterSlipDuration", flyingCharacterSlipDuration);
    }
};
