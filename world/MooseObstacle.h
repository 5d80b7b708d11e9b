#pragma once
#include <string>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/math/Vector2.h"
#include "platform/physics/Collider2D.h"
#include "world/ObstacleGeneral.h"

// A moose with three parts: its back bounces the penguin, its legs knock it
// down, its rear end swallows it; a fiery penguin passes legs and rear end.
class MooseObstacle : public ObstacleGeneral {
public:
    struct MooseCollisionInfo {
        engine::Ref<engine::Collider2D> collider;
        std::string collisionAnimationName;
        std::string collisionNakedAnimationName;
        std::string fieryCharacterCollisionReactionAnimationName;
        std::string fieryCharacterCollisionReactionIdleAnimationName;

        template <class V>
        void Fields(V& v) {
            v("collider", collider);
            v("collisionAnimationName", collisionAnimationName);
            v("collisionNakedAnimationName", collisionNakedAnimationName);
            v("fieryCharacterCollisionReactionAnimationName", fieryCharacterCollisionReactionAnimationName);
            v("fieryCharacterCollisionReactionIdleAnimationName", fieryCharacterCollisionReactionIdleAnimationName);
        }
    };

    engine::Ref<engine::SkeletonAnimation> mooseAnimation;
    std::string idleAnimation;
    std::string rightBoardResultAnimationName;
    std::string leftBoardResultAnimationName;
    MooseCollisionInfo backCollisionInfo;
    MooseCollisionInfo assCollisionInfo;
    MooseCollisionInfo legsCollisionInfo;
    engine::Ref<engine::Transform> minMooseAssCollisionTransform;
    engine::Ref<engine::Transform> maxMooseAssCollisionTransform;
    engine::Vector2 fallingStartVelocity;
    float fallingGravityAcceleration = 0.0f;

    // Run state.
    engine::Ref<FlyingCharacter> currentFlyingCharacter;
    bool isFlyingCharacterFiery = false;
    bool isNegativeCollide = true;
    bool canLeaveOnResult = true;
    bool isLegCollision = false;

    bool CanFlyingCharacterScaleAfterCollision() const override;
    void CollidePreBegin(const CustomCollision2D& currentCollision) override;
    engine::Vector2 RecalculateFlyingVelocity(engine::Vector2 currentVelocity, float& outYVelocityChangeDuration,
                                              engine::Vector2 additionalVelocity) override;
    // Placement also lets a moose whose rear end was hit in an earlier use
    // react to the result board again.
    void Init(engine::Vector3 position, float maxRightBoundXPosition) override;
    void Level_OnBoardEndFalling(float leftBorderPosition, float rightBorderPosition) override;

    template <class V>
    void Fields(V& v) {
        ObstacleGeneral::Fields(v);
        v("mooseAnimation", mooseAnimation);
        v("idleAnimation", idleAnimation);
        v("rightBoardResultAnimationName", rightBoardResultAnimationName);
        v("leftBoardResultAnimationName", leftBoardResultAnimationName);
        v("backCollisionInfo", backCollisionInfo);
        v("assCollisionInfo", assCollisionInfo);
        v("legsCollisionInfo", legsCollisionInfo);
        v("minMooseAssCollisionTransform", minMooseAssCollisionTransform);
        v("maxMooseAssCollisionTransform", maxMooseAssCollisionTransform);
        v("fallingStartVelocity", fallingStartVelocity);
        v("fallingGravityAcceleration", fallingGravityAcceleration);
    }

private:
    // The first animation once, then the second looping after it; empty names play nothing.
    void Play(const std::string& first, const std::string& then);
    void SetPartCollidersEnabled(bool enabled);
    static bool Touches(const MooseCollisionInfo& info, const CustomCollision2D& collision);
};
