#pragma once
#include <string>
#include <vector>

#include "flight/CollidableObject.h"
#include "platform/core/Event.h"
#include "platform/math/Vector2.h"

namespace engine {
class SkeletonAnimation;
}

// A penguin of an earlier run lying on the course. A hit boosts the flying
// penguin, kicks the dead one and takes its collider away.
class DeadCharacter : public CollidableObject {
public:
    // A lying pose and the animation played when hit from it.
    struct DeadFlyingAnimations {
        std::string idleAnimation;
        std::string kickAnimation;

        template <class V>
        void Fields(V& v) {
            v("idleAnimation", idleAnimation);
            v("kickAnimation", kickAnimation);
        }
    };

    // The flying penguin hit this dead one.
    static engine::Event<DeadCharacter*>& OnDeadFlyingCharacterRemoved();

    engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
    engine::Vector2 speedIncreasingVector;
    std::vector<DeadFlyingAnimations> animations;
    std::vector<std::string> deathCharacterCollisionEffects;
    float leftBorderXOffset = 0.0f;
    float rightBorderXOffset = 0.0f;
    engine::Vector2 relativeSpeed;
    bool isObstacleActive = false;

    engine::SkeletonAnimation* SkeletonAnimation() const { return skeletonAnimation.get(); }
    engine::Vector2 RelativeSpeed() const { return relativeSpeed; }
    engine::Transform* CachedTransform() const { return transform(); }
    float RightBorderXPosition() const;
    float LeftBorderXPosition() const;
    bool IsObstacleActive() const { return isObstacleActive; }
    void SetIsObstacleActive(bool value);

    void Init(engine::Vector2 initRelativeSpeed, float xPosition);
    void UpdateDeadCharacter(engine::Vector2 characterOffset, float leftCameraXPosition, float rightCameraXPosition);
    void PlayKickAnimation();

    void CollidePostBegin(const CustomCollision2D& currentCollision) override;
    engine::Vector2 RecalculateFlyingVelocity(engine::Vector2 currentVelocity, float& outYVelocityChangeDuration,
                                              engine::Vector2 additionalVelocity) override;

    template <class V>
    void Fields(V& v) {
        CollidableObject::Fields(v);
        v("skeletonAnimation", skeletonAnimation);
        v("speedIncreasingVector", speedIncreasingVector);
        v("animations", animations);
        v("deathCharacterCollisionEffects", deathCharacterCollisionEffects);
        v("leftBorderXOffset", leftBorderXOffset);
        v("rightBorderXOffset", rightBorderXOffset);
    }
};
