/*
 * Declares an archer drawn by two skeletons, one for idling and one for the outcome, with an upper
 * collider of its own beside the inherited obstacleCollider. The run-state flags carry a hit from
 * CollidePreBegin to the velocity and scaling queries and to the board's fall.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/anim/SkeletonAnimation.h"
#include "world/ObstacleGeneral.h"

namespace Modules::General {
class SchedulerTask;
}

// An archer of ice: its top pushes the penguin on, its body pins it, and a
// burning penguin shatters it.
class IceArcherObstacle : public ObstacleGeneral {
public:
    // The wait between a pinning hit and the moment the penguin is moved onto the archer and the
    // result pose starts.
    static constexpr float MOVE_TO_ARCHER_RESULT_TIME = 0.1f;
    static constexpr const char* IceDestroyEffectName = "FxIceDestroy";

    engine::Ref<engine::Collider2D> upCollider;
    engine::Ref<engine::SkeletonAnimation> obstacleAnimation;
    std::string idleAnimationName;
    engine::Ref<engine::SkeletonAnimation> resultObstacleAnimation;
    std::string resultAnimationName;
    // Played when the archer stands left of the board's middle; the right one serves the middle
    // itself and beyond.
    std::string leftBoardResultAnimationName;
    std::string rightBoardResultAnimationName;
    engine::Ref<engine::Transform> effectParentTransform;
    std::string collisionAnimationName;
    engine::Ref<engine::Transform> minStoneCollisionTransform;
    engine::Ref<engine::Transform> maxStoneCollisionTransform;

    // Run state.
    bool isFlyingCharacterFiery = false;
    // True after a body hit, false after a top hit; it keeps its value until the next of either.
    bool isNegativeCollide = false;
    // False from a pin until the next Init.
    bool canDestroyOnResult = true;

    template <class V>
    void Fields(V& v) {
        ObstacleGeneral::Fields(v);
        v("upCollider", upCollider);
        v("obstacleAnimation", obstacleAnimation);
        v("idleAnimationName", idleAnimationName);
        v("resultObstacleAnimation", resultObstacleAnimation);
        v("resultAnimationName", resultAnimationName);
        v("leftBoardResultAnimationName", leftBoardResultAnimationName);
        v("rightBoardResultAnimationName", rightBoardResultAnimationName);
        v("effectParentTransform", effectParentTransform);
        v("collisionAnimationName", collisionAnimationName);
        v("minStoneCollisionTransform", minStoneCollisionTransform);
        v("maxStoneCollisionTransform", maxStoneCollisionTransform);
    }

    // A body hit refuses scaling whatever the setting says.
    bool CanFlyingCharacterScaleAfterCollision() const override {
        return canScaleCharacterAfterCollision && !isNegativeCollide;
    }
    void OnDestroy() override;
    void Init(engine::Vector3 position, float maxRightBoundXPosition) override;
    void CollidePreBegin(const CustomCollision2D& currentCollision) override;
    engine::Vector2 RecalculateFlyingVelocity(engine::Vector2 currentVelocity, float& outYVelocityChangeDuration,
                                              engine::Vector2 additionalVelocity) override;
    void PreRemove() override;
    void Level_OnBoardEndFalling(float leftBorderPosition, float rightBorderPosition) override;

    // True from the scheduling of a pin until it fires or is cancelled.
    bool IsPinScheduled() const { return pinTask != nullptr; }

private:
    void ShowResultArcher(const std::string& animationName, bool loop);
    void CancelPin();

    // Kept so that the waiting task can be unscheduled; null when none waits.
    std::shared_ptr<Modules::General::SchedulerTask> pinTask;
};
