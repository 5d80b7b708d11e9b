#pragma once
#include <string>

#include "platform/sprites/Sprite.h"
#include "world/ObstacleGeneral.h"

// A stone the penguin sticks to, on the line of its slanted face; a fiery
// penguin smashes it.
class StoneObstacle : public ObstacleGeneral {
public:
    static constexpr const char* DestructionEffectName = "FxStoneDestroy";
    static constexpr const char* CollisionEffectName = "FxStoneCollision";

    engine::Ref<engine::Sprite> stoneSprite;
    std::string initialStoneSpriteName;
    std::string collidedStoneSpriteName;
    engine::Ref<engine::Transform> minStoneCollisionTransform;
    engine::Ref<engine::Transform> maxStoneCollisionTransform;

    // Where a penguin touching at `contact` sticks: on the segment between
    // the two slope points, at the contact's height.
    engine::Vector3 StickPoint(engine::Vector3 contact) const;

    void CollidePreBegin(const CustomCollision2D& currentCollision) override;
    engine::Vector2 RecalculateFlyingVelocity(engine::Vector2 currentVelocity, float& outYVelocityChangeDuration,
                                              engine::Vector2 additionalVelocity) override;
    void PreRemove() override;

    template <class V>
    void Fields(V& v) {
        ObstacleGeneral::Fields(v);
        v("stoneSprite", stoneSprite);
        v("initialStoneSpriteName", initialStoneSpriteName);
        v("collidedStoneSpriteName", collidedStoneSpriteName);
        v("minStoneCollisionTransform", minStoneCollisionTransform);
        v("maxStoneCollisionTransform", maxStoneCollisionTransform);
    }
};
