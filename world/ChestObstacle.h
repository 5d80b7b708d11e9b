/*
 * Declares a chest obstacle that adds two effects, an effect anchor and a static opened event to
 * the animated obstacle's life cycle.
 */
#pragma once
#include "platform/core/Event.h"
#include "world/AnimatedObstacle.h"

// The run's chest: won on contact, announced once its opening has played.
class ChestObstacle : public AnimatedObstacle {
public:
    static constexpr const char* CollisionEffectName = "FxChestCollision";
    static constexpr const char* HideEffectName = "FxChestHide";

    // The opening animation has completed.
    static engine::Event<>& OnChestOpened();

    // Optional anchor for both effects; when it is null they play at the chest's own position.
    engine::Ref<engine::Transform> chestCollisionEffectParentTransform;

    void Init(engine::Vector3 position, float maxRightBoundXPosition) override;
    void CollidePostBegin(const CustomCollision2D& currentCollision) override;
    void ObstacleAnimation_State_Complete(engine::TrackEntry* trackEntry) override;

    template <class V>
    void Fields(V& v) {
        // The base fields are visited before the chest's own, so the visitor receives both sets
        // from one call.
        AnimatedObstacle::Fields(v);
        v("chestCollisionEffectParentTransform", chestCollisionEffectParentTransform);
    }

private:
    void PlayChestEffect(const char* effectName);
};
