/*
 * Adds a second collider, the tail, with its own push and animation to the animated obstacle. Init
 * arms both colliders, a collision picks the tail's values if needed and disarms both, and the
 * completion callback returns a finished tail animation to idle. When a board lands, the walrus
 * plays a left or right animation.
 */
#include "world/WalrusObstacle.h"

#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/Transform.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/MissionsManager.h"

ENGINE_REGISTER_COMPONENT(WalrusObstacle);

void WalrusObstacle::Init(engine::Vector3 position, float maxRightBoundXPosition) {
    AnimatedObstacle::Init(position, maxRightBoundXPosition);
    SetCollisionAnimation(FindAnimation(collisionAnimationName));
    // CollidePreBegin switches both colliders off, so a reused walrus could not be hit again
    // without this.
    if (obstacleCollider) obstacleCollider->SetEnabled(true);
    if (tailCollider) tailCollider->SetEnabled(true);
}

void WalrusObstacle::CollidePreBegin(const CustomCollision2D& currentCollision) {
    AnimatedObstacle::CollidePreBegin(currentCollision);
    // Runs after the base handler, so the tail's vector is the last one set here.
    if (tailCollider && currentCollision.collider == tailCollider.get()) {
        SetCurrentSpeedIncreasingVector(tailSpeedIncreasingVector);
        if (obstacleAnimation) SetCollisionAnimation(FindAnimation(tailCollisionAnimationName));
    }
    if (MissionsManager* missions = MissionsManager::InstanceIfExist()) {
        missions->AddMissionProgress(MissionType::BouncyPengui, 1.0f);
    }
    // Both go off whichever was hit, so body and tail do not each count for one bounce.
    if (obstacleCollider) obstacleCollider->SetEnabled(false);
    if (tailCollider) tailCollider->SetEnabled(false);
}

void WalrusObstacle::ObstacleAnimation_State_Complete(engine::TrackEntry* trackEntry) {
    AnimatedObstacle::ObstacleAnimation_State_Complete(trackEntry);
    // The empty-name test keeps an unset tail name from matching an unnamed animation.
    if (!trackEntry || !trackEntry->animation() || tailCollisionAnimationName.empty()) return;
    if (trackEntry->animation()->name() == tailCollisionAnimationName) StartIdleSequence();
}

void WalrusObstacle::Level_OnBoardEndFalling(float leftBorderPosition, float rightBorderPosition) {
    AnimatedObstacle::Level_OnBoardEndFalling(leftBorderPosition, rightBorderPosition);
    engine::AnimationState* state = obstacleAnimation ? obstacleAnimation->state() : nullptr;
    if (!state || !IsEdgeUnderBoard(leftBorderPosition, rightBorderPosition)) return;
    // With borders 10 and 20 the centre is 15: a walrus at 12 plays the left animation, one at
    // exactly 15 the right.
    const float centre = (leftBorderPosition + rightBorderPosition) * 0.5f;
    const bool onLeft = transform()->position().x < centre;
    // If the animation is not found, the current one is left running.
    if (const engine::Animation* animation =
            FindAnimation(onLeft ? leftResultAnimationName : rightResultAnimationName)) {
        state->SetAnimation(0, animation, false);
    }
}
