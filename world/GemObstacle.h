/*
 * Declares a gem group whose set-up list, gemsInfos, is turned at placement into run-time lists
 * for pick-up and reset. Entries that lack a part are left out of those lists, so an index there
 * need not match one in gemsInfos.
 */
#pragma once
#include <utility>
#include <vector>

#include "world/AnimatedObstacle.h"

// A group of gems: each gem is taken on its own.
class GemObstacle : public AnimatedObstacle {
public:
    static constexpr const char* IdleEffectName = "FxGemIdle";
    static constexpr const char* PickUpEffectName = "FxGemPickUp";

    // Both parts are needed: Init skips a gem that lacks either.
    struct GemInfo {
        engine::Ref<engine::SkeletonAnimation> gemAnimation;
        engine::Ref<engine::Collider2D> gemCollider;

        template <class V>
        void Fields(V& v) {
            v("gemAnimation", gemAnimation);
            v("gemCollider", gemCollider);
        }
    };

    std::vector<GemInfo> gemsInfos;
    float delayBetweenAnimation = 0.0f;
    // Credited for each touched gem, not once for the group.
    int gemWeight = 10;

    // Run state.
    std::vector<engine::Transform*> gemsTransform;
    // Local x and y, at the same index as in gemsTransform.
    std::vector<engine::Vector2> initialGemsPosition;
    // Each gem's collider with its skeleton; filled at placement, cleared on removal.
    std::vector<std::pair<engine::Collider2D*, engine::SkeletonAnimation*>> gems;

    void Init(engine::Vector3 position, float maxRightBoundXPosition) override;
    void CollidePostBegin(const CustomCollision2D& currentCollision) override;
    engine::Vector2 RecalculateFlyingVelocity(engine::Vector2 currentVelocity, float& outYVelocityChangeDuration,
                                              engine::Vector2 additionalVelocity) override;
    void ObstacleAnimation_State_Complete(engine::TrackEntry* trackEntry) override;
    void PreRemove() override;
    void OnDestroy() override;

    template <class V>
    void Fields(V& v) {
        AnimatedObstacle::Fields(v);
        v("gemsInfos", gemsInfos);
        v("delayBetweenAnimation", delayBetweenAnimation);
        v("gemWeight", gemWeight);
    }

private:
    // Guards the join to the skeletons' Complete events. It outlasts PreRemove and is cleared in
    // OnDestroy.
    bool arePiecesSubscribed = false;
};
