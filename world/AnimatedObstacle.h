#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/SkeletonAnimation.h"
#include "world/ObstacleGeneral.h"

namespace engine {
class Animation;
class TrackEntry;
}  // namespace engine

// An obstacle with a skeleton: a looping idle sequence and a collision animation.
class AnimatedObstacle : public ObstacleGeneral {
public:
    engine::Ref<engine::SkeletonAnimation> obstacleAnimation;
    std::vector<std::string> idleAnimationSequence;
    std::string collisionAnimationName;

    // Run state: looked up on first use; kinds may replace it.
    const engine::Animation* cachedCollisionAnimation = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Init(engine::Vector3 position, float maxRightBoundXPosition) override;
    void CollidePostBegin(const CustomCollision2D& currentCollision) override;
    virtual void ObstacleAnimation_State_Complete(engine::TrackEntry* trackEntry);

    template <class V>
    void Fields(V& v) {
        ObstacleGeneral::Fields(v);
        v("obstacleAnimation", obstacleAnimation);
        v("idleAnimationSequence", idleAnimationSequence);
        v("collisionAnimationName", collisionAnimationName);
    }

protected:
    // The idle animation of that name, or null (a warning when the name is
    // not in the sequence).
    const engine::Animation* IdleAnimation(std::string_view name) const;
    const engine::Animation* CollisionAnimation();
    // Replaces the collision animation; the first use then looks nothing up.
    void SetCollisionAnimation(const engine::Animation* animation);
    // The skeleton's animation of that name, or null.
    const engine::Animation* FindAnimation(std::string_view name) const;
    void StartIdleSequence();

private:
    void SubscribeComplete(bool subscribe);
    // The idle animations found in the skeleton, rebuilt at every placement;
    // the names point into idleAnimationSequence.
    std::vector<std::pair<std::string_view, const engine::Animation*>> cachedIdleAnimations;
    bool isCollisionAnimationLooked = false;
    bool isCompleteListenerAdded = false;
};
