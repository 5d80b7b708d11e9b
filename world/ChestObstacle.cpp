/*
 * Takes a chest from spawn to opening. Init shows the animation object again and resets it, a
 * collision records the chest in the statistics and plays the first effect, and completion of the
 * collision animation hides the object, plays the second effect and raises the shared event. Each
 * override calls its base version first.
 */
#include "world/ChestObstacle.h"

#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/StatisticsManager.h"

ENGINE_REGISTER_COMPONENT(ChestObstacle);

// The event is a function-local static, built on first use and shared by every chest; the reset
// beside it holds the callback that clears its listeners.
engine::Event<>& ChestObstacle::OnChestOpened() {
    static engine::Event<> event;
    static engine::StaticReset reset{"ChestObstacle", [] { event.Clear(); }};
    return event;
}

void ChestObstacle::Init(engine::Vector3 position, float maxRightBoundXPosition) {
    AnimatedObstacle::Init(position, maxRightBoundXPosition);
    if (!obstacleAnimation) return;
    // Undoes the hiding done when the previous opening completed, so a reused chest is visible
    // again.
    obstacleAnimation->gameObject()->SetActive(true);
    if (engine::AnimationState* state = obstacleAnimation->state()) state->ClearTracks();
    if (engine::Skeleton* skeleton = obstacleAnimation->skeleton()) skeleton->SetToSetupPose();
}

void ChestObstacle::PlayChestEffect(const char* effectName) {
    engine::Transform* parent = chestCollisionEffectParentTransform.get();
    // Without an effect parent the effect plays at the chest's own position and is given a null
    // parent.
    const engine::Vector3 at = parent ? parent->position() : transform()->position();
    PlayEffect(effectName, false, at, engine::Quaternion::identity(), parent, TransformMode::World);
}

void ChestObstacle::CollidePostBegin(const CustomCollision2D& currentCollision) {
    AnimatedObstacle::CollidePostBegin(currentCollision);
    StatisticsManager::Instance()->SetIsGameChestGot(true);
    PlayChestEffect(CollisionEffectName);
}

void ChestObstacle::ObstacleAnimation_State_Complete(engine::TrackEntry* trackEntry) {
    AnimatedObstacle::ObstacleAnimation_State_Complete(trackEntry);
    // Other animations complete through this handler too, so only the cached collision animation
    // may hide the chest and announce the opening.
    if (!trackEntry || !trackEntry->animation() || trackEntry->animation() != cachedCollisionAnimation) return;
    if (obstacleAnimation) obstacleAnimation->gameObject()->SetActive(false);
    PlayChestEffect(HideEffectName);
    OnChestOpened().Invoke();
}
