/*
 * Adds mission progress when the seal is hit and chains its animations by reacting to each one's
 * completion.
 */
#include "world/SealObstacle.h"

#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonData.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/MissionsManager.h"

ENGINE_REGISTER_COMPONENT(SealObstacle);

void SealObstacle::CollidePreBegin(const CustomCollision2D& currentCollision) {
    AnimatedObstacle::CollidePreBegin(currentCollision);
    if (MissionsManager* missions = MissionsManager::InstanceIfExist()) {
        missions->AddMissionProgress(MissionType::BouncyPengui, 1.0f);
    }
}

void SealObstacle::ObstacleAnimation_State_Complete(engine::TrackEntry* trackEntry) {
    if (!trackEntry || !trackEntry->animation()) return;
    const engine::Animation* done = trackEntry->animation();
    // The end of the last idle animation restarts the whole idle sequence; earlier ones in the
    // sequence match nothing here and fall through.
    if (!idleAnimationSequence.empty() && done->name() == idleAnimationSequence.back()) {
        StartIdleSequence();
        return;
    }
    const bool afterCollision =
        !idleAfterCollisionAnimationName.empty() && done->name() == idleAfterCollisionAnimationName;
    // Both the collision animation and the after-collision one lead on to the latter.
    if (done != CollisionAnimation() && !afterCollision) return;
    engine::AnimationState* state = obstacleAnimation ? obstacleAnimation->state() : nullptr;
    if (const engine::Animation* after = FindAnimation(idleAfterCollisionAnimationName); state && after) {
        // Played without looping; its own completion comes back here and starts it again, which
        // makes the repeat.
        state->SetAnimation(0, after, false);
    }
}
