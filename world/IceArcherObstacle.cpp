/*
 * Decides what a penguin gets from an archer with two colliders: the upper one adds speed, the
 * body stops it or lets it through burning. CollidePreBegin picks the reaction and sets
 * isNegativeCollide and isFlyingCharacterFiery, which RecalculateFlyingVelocity reads. A pinning
 * death is finished later by the task in pinTask, which must be cancelled before the archer is
 * removed or destroyed. When the board falls, Level_OnBoardEndFalling shows a result pose unless a
 * pin has claimed the archer.
 */
#include "world/IceArcherObstacle.h"

#include "flight/AudioManager.h"
#include "flight/FlyingCharacter.h"
#include "flight/Level.h"
#include "framework/Scheduler.h"
#include "platform/anim/AnimationState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/resources/ComponentRegistry.h"
#include "world/CourseContext.h"
#include "world/ParticleSystemHandler.h"

ENGINE_REGISTER_COMPONENT(IceArcherObstacle);

namespace {
// Searches upwards from the collider's object, so a collider on a child of the penguin counts too.
// The result is null for a null collider or for some other object.
FlyingCharacter* PenguinOf(const engine::Collider2D* collider) {
    return collider ? collider->gameObject()->GetComponentInParent<FlyingCharacter>(true) : nullptr;
}

void PlaySound(std::string_view key) {
    if (AudioManager* audio = AudioManager::InstanceIfExist()) audio->PlayAudioWithKey(key);
}

void SetShown(engine::SkeletonAnimation* skeleton, bool shown) {
    if (skeleton) skeleton->gameObject()->SetActive(shown);
}

void Play(engine::SkeletonAnimation* skeleton, const std::string& name, bool loop) {
    // An empty name leaves the current animation as it is.
    if (!skeleton || name.empty()) return;
    if (!skeleton->valid()) skeleton->Initialize();
    if (engine::AnimationState* state = skeleton->state()) state->SetAnimation(0, name, loop);
}
}  // namespace

void IceArcherObstacle::OnDestroy() {
    CancelPin();
    ObstacleGeneral::OnDestroy();
}

void IceArcherObstacle::CancelPin() {
    if (!pinTask) return;
    // The scheduler may already be gone at shutdown. The handle is dropped either way, so a second
    // call returns at once.
    if (auto* scheduler = Modules::General::Scheduler::InstanceIfExist()) scheduler->UnscheduleTask(pinTask);
    pinTask = nullptr;
}

void IceArcherObstacle::Init(engine::Vector3 position, float maxRightBoundXPosition) {
    ObstacleGeneral::Init(position, maxRightBoundXPosition);
    currentCollisionAction = CollisionReactionType::Nothing;
    // A hit switches both colliders off and a pin clears canDestroyOnResult, so a reused archer
    // must get all three back here.
    if (upCollider) upCollider->SetEnabled(true);
    if (obstacleCollider) obstacleCollider->SetEnabled(true);
    canDestroyOnResult = true;
    SetShown(obstacleAnimation.get(), true);
    SetShown(resultObstacleAnimation.get(), false);
    Play(obstacleAnimation.get(), idleAnimationName, true);
}

void IceArcherObstacle::ShowResultArcher(const std::string& animationName, bool loop) {
    SetShown(obstacleAnimation.get(), false);
    SetShown(resultObstacleAnimation.get(), true);
    Play(resultObstacleAnimation.get(), animationName, loop);
}

void IceArcherObstacle::CollidePreBegin(const CustomCollision2D& currentCollision) {
    // The call names CollidableObject and passes over ObstacleGeneral, as the reaction is chosen
    // below.
    CollidableObject::CollidePreBegin(currentCollision);
    FlyingCharacter* penguin = PenguinOf(currentCollision.otherCollider);
    // Kept for RecalculateFlyingVelocity, which is not given the collision.
    isFlyingCharacterFiery = currentCollision.isFlyingCharacterFiery;
    if (!penguin) return;
    const engine::Collider2D* touched = currentCollision.collider;
    if (touched && touched == obstacleCollider.get()) {
        isNegativeCollide = true;
        currentCollisionAction = CollisionReactionType::Reset;
        if (isFlyingCharacterFiery) {
            const engine::Vector3 at =
                effectParentTransform ? effectParentTransform->position() : transform()->position();
            // The shatter has no parent and so does not go with the archer; the level takes it as
            // a parallax object of its own.
            if (ParticleSystemHandler* shatter = PlayEffect(
                    IceDestroyEffectName, false, at, engine::Quaternion::identity(), nullptr, TransformMode::World)) {
                if (Level* level = CourseContext::CurrentLevel()) level->AddParallaxObject(shatter->CachedTransform());
            }
            SetShown(obstacleAnimation.get(), false);
            SetShown(resultObstacleAnimation.get(), false);
            PlaySound("ice_floe_crack");
        } else if (penguin->TryKillCharacter(ObstacleType::IceArcher, transform()->position())) {
            if (penguin->DeathType() == FlyingCharacterDeathType::IceArcherStick) {
                engine::Transform* parent = effectParentTransform ? effectParentTransform.get() : transform();
                PlayEffect(IceDestroyEffectName, false, {}, engine::Quaternion::identity(), parent,
                           TransformMode::Local);
                // Keeps Level_OnBoardEndFalling from changing the pose of an archer that holds the
                // penguin.
                canDestroyOnResult = false;
                // The task holds references and checks them when it fires, since either object may
                // be gone by then.
                engine::Ref<IceArcherObstacle> self(this);
                engine::Ref<FlyingCharacter> pinned(penguin);
                CancelPin();
                pinTask = Modules::General::Scheduler::Instance()->CallMethodWithDelay(
                    gameObject(),
                    [self, pinned] {
                        IceArcherObstacle* archer = self.get();
                        if (!archer) return;
                        // The task has fired, so the handle is dropped first: IsPinScheduled turns
                        // false and CancelPin has nothing left to unschedule.
                        archer->pinTask = nullptr;
                        if (FlyingCharacter* p = pinned.get())
                            p->SetCharacterPositionAndFinishHim(archer->transform()->position());
                        archer->ShowResultArcher(archer->resultAnimationName, true);
                    },
                    MOVE_TO_ARCHER_RESULT_TIME, false);
            }
            PlaySound("ice_floe_crack");
        }
        // Both go off after any body hit, so a penguin that struck the body cannot also collect
        // the push from the top.
        if (upCollider) upCollider->SetEnabled(false);
        if (obstacleCollider) obstacleCollider->SetEnabled(false);
        return;
    }
    if (touched && touched == upCollider.get()) {
        isNegativeCollide = false;
        currentSpeedIncreasingVector = speedIncreasingVector;
        currentCollisionAction = CollisionReactionType::Add;
        if (upCollider) upCollider->SetEnabled(false);
        if (obstacleCollider) obstacleCollider->SetEnabled(false);
        PlaySound("ice_archer");
    }
}

engine::Vector2 IceArcherObstacle::RecalculateFlyingVelocity(engine::Vector2 currentVelocity,
                                                             float& outYVelocityChangeDuration,
                                                             engine::Vector2 additionalVelocity) {
    // A top hit takes the base class's calculation; only a body hit is settled here.
    if (!isNegativeCollide)
        return ObstacleGeneral::RecalculateFlyingVelocity(currentVelocity, outYVelocityChangeDuration,
                                                          additionalVelocity);
    outYVelocityChangeDuration = -1.0f;
    // A burning penguin at (12, -3) keeps (12, -3); any other is stopped at (0, 0).
    return isFlyingCharacterFiery ? currentVelocity : engine::Vector2{};
}

void IceArcherObstacle::Level_OnBoardEndFalling(float leftBorderPosition, float rightBorderPosition) {
    // Comes before the base call, so a pinned archer skips the base handling as well.
    if (!canDestroyOnResult) return;
    ObstacleGeneral::Level_OnBoardEndFalling(leftBorderPosition, rightBorderPosition);
    if (!isActiveAndEnabled()) return;
    const float left = LeftObstaclePosition().x;
    const float right = RightObstaclePosition().x;
    // One edge within the borders is enough: edges at 8 and 12 count against a board from 0 to 10.
    const bool inside = (left >= leftBorderPosition && left <= rightBorderPosition) ||
                        (right >= leftBorderPosition && right <= rightBorderPosition);
    if (!inside) return;
    // For a board from 0 to 10 the middle is 5: an archer at 2 plays the left animation, one at 5
    // or beyond the right one.
    const bool boardOnRight = transform()->position().x < (leftBorderPosition + rightBorderPosition) / 2.0f;
    ShowResultArcher(boardOnRight ? leftBoardResultAnimationName : rightBoardResultAnimationName, false);
}

void IceArcherObstacle::PreRemove() {
    // A pooled archer stays alive, so the check inside the task would not stop a late pin from
    // landing in its next use.
    CancelPin();
    ObstacleGeneral::PreRemove();
}
