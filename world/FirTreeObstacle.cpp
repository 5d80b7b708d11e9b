/*
 * Handles a tree hit in stages. CollidePreBegin switches off every part's collider,
 * CollidePostBegin picks the touched part and starts its animation, and that animation's event
 * later makes the character fall or, if it is fiery, smashes the tree. A character not in a flying
 * state skips the animation and goes straight to TryKillCharacter. The chosen collisionType and
 * the stored character link the collision to the later event, and Init clears both for the next
 * use.
 */
#include "world/FirTreeObstacle.h"

#include "flight/FlyingCharacter.h"
#include "flight/Level.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/MissionsManager.h"
#include "world/CourseContext.h"
#include "world/ParticleSystemHandler.h"

ENGINE_REGISTER_COMPONENT(FirTreeObstacle);

using CollisionType = FirTreeObstacle::FirTreeCollisionType;

// The height counts upwards from the object's position: a tree at y 2 with height 5 has its top at
// 7.
float FirTreeObstacle::FirTreeTopYPosition() const { return transform()->position().y + firTreeHeight; }

void FirTreeObstacle::OnEnable() {
    ObstacleGeneral::OnEnable();
    SubscribeEvent(true);
}

void FirTreeObstacle::OnDisable() {
    SubscribeEvent(false);
    ObstacleGeneral::OnDisable();
}

void FirTreeObstacle::OnDestroy() {
    SubscribeEvent(false);
    ObstacleGeneral::OnDestroy();
}

void FirTreeObstacle::SubscribeEvent(bool subscribe) {
    // The flag makes repeated calls harmless, such as OnDestroy following OnDisable, and keeps the
    // handler from being added twice.
    if (subscribe == isEventListenerAdded || !firTreeAnimation) return;
    if (!firTreeAnimation->valid()) firTreeAnimation->Initialize();
    engine::AnimationState* state = firTreeAnimation->state();
    if (!state) return;
    // Changed only once a state exists, so an attempt that found none can be repeated on the next
    // enable.
    isEventListenerAdded = subscribe;
    const engine::Event<engine::TrackEntry*, const engine::SkeletonEvent*>::Handler handler{
        this, &FirTreeObstacle::FirTreeAnimation_Event};
    if (subscribe) {
        state->Event += handler;
    } else {
        state->Event -= handler;
    }
}

void FirTreeObstacle::Init(engine::Vector3 position, float maxRightBoundXPosition) {
    ObstacleGeneral::Init(position, maxRightBoundXPosition);
    isTopTouchTriggered = false;
    // None marks the tree as not yet hit; without this reset CollidePostBegin would return early
    // on a reused tree.
    collisionType = CollisionType::None;
    currentFlyingCharacter = nullptr;
    if (firTreeAnimation) {
        if (engine::AnimationState* state = firTreeAnimation->state()) state->ClearTracks();
        if (engine::Skeleton* skeleton = firTreeAnimation->skeleton()) skeleton->SetToSetupPose();
    }
    for (const FirTreeCollisionInfo& part : availableCollisionInfos) {
        // Reverses CollidePreBegin, which leaves every part's collider off after a contact.
        if (part.collider) part.collider->SetEnabled(true);
    }
}

const FirTreeObstacle::FirTreeCollisionInfo* FirTreeObstacle::TouchedPart(const CustomCollision2D& collision) const {
    for (const FirTreeCollisionInfo& part : availableCollisionInfos) {
        // Compares identity only, so the part is still found after its collider has been disabled.
        if (part.collider && collision.collider == part.collider.get()) return &part;
    }
    return nullptr;
}

void FirTreeObstacle::CollidePreBegin(const CustomCollision2D& currentCollision) {
    ObstacleGeneral::CollidePreBegin(currentCollision);
    for (const FirTreeCollisionInfo& part : availableCollisionInfos) {
        const bool touched = part.collider && currentCollision.collider == part.collider.get();
        // Only a top touch earns mission progress and sets the flag that IsNextCollideAvailable
        // reads.
        if (touched && part.collisionType == CollisionType::TopTouch) {
            if (MissionsManager* missions = MissionsManager::InstanceIfExist()) {
                missions->AddMissionProgress(MissionType::LuckyChance, 1.0f);
            }
            isTopTouchTriggered = true;
        }
        // Runs for all parts, not just the touched one, so the loop must not stop at the match:
        // one contact uses up the whole tree.
        if (part.collider) part.collider->SetEnabled(false);
    }
}

void FirTreeObstacle::CollidePostBegin(const CustomCollision2D& currentCollision) {
    ObstacleGeneral::CollidePostBegin(currentCollision);
    // Stored before the early returns, so it follows the latest collision even when the part has
    // already been chosen.
    isFlyingCharacterFiery = currentCollision.isFlyingCharacterFiery;
    // The first recognised part decides the outcome; later contacts cannot replace it until Init.
    if (collisionType != CollisionType::None) return;
    const FirTreeCollisionInfo* part = TouchedPart(currentCollision);
    if (!part) return;
    collisionType = part->collisionType;
    FlyingCharacter* penguin = FlyingCharacterOf(currentCollision);
    currentFlyingCharacter = penguin;
    if (!penguin) return;
    if (IsFlyingState(*penguin)) {
        engine::AnimationState* state = firTreeAnimation ? firTreeAnimation->state() : nullptr;
        const auto data = firTreeAnimation ? firTreeAnimation->skeletonData() : nullptr;
        const engine::Animation* animation = data ? data->FindAnimation(part->collisionAnimationName) : nullptr;
        // Played once without looping. The fall or smash is not done here but waits for the part's
        // event in FirTreeAnimation_Event.
        if (state && animation) state->SetAnimation(0, animation, false);
        PlayEffect(part->effectKey, false, {}, engine::Quaternion::identity(), transform(), TransformMode::Local);
    } else {
        penguin->TryKillCharacter(ObstacleType::FirTree, currentCollision.point);
    }
}

void FirTreeObstacle::FirTreeAnimation_Event(engine::TrackEntry*, const engine::SkeletonEvent* skeletonEvent) {
    if (!skeletonEvent) return;
    for (const FirTreeCollisionInfo& part : availableCollisionInfos) {
        if (part.collisionEventName != skeletonEvent->name()) continue;
        FlyingCharacter* penguin = currentFlyingCharacter.get();
        // Parts may share an event name, so the type must match as well: if Bottom and Middle both
        // use one name and Middle was hit, only Middle's fall values apply.
        if (part.collisionType != collisionType || !penguin) continue;
        if (!isFlyingCharacterFiery) {
            penguin->StartDeathFalling(part.fallingStartVelocity, part.fallingGravityAcceleration,
                                       FlyingCharacterDeathType::FirTree);
            continue;
        }
        // The anchor's position is used if there is one, otherwise the tree's. The effect gets no
        // parent, so it does not hang under the tree object that is switched off below.
        const engine::Vector3 at =
            destructionEffectParentTransform ? destructionEffectParentTransform->position() : transform()->position();
        ParticleSystemHandler* handler =
            PlayEffect(DestructionEffectName, false, at, engine::Quaternion::identity(), nullptr, TransformMode::World);
        // On the parallax list the smash stays where the tree stood; PreRemove takes it off again.
        if (Level* level = CourseContext::CurrentLevel(); level && handler) {
            level->AddParallaxObject(handler->CachedTransform());
        }
        gameObject()->SetActive(false);
    }
}

bool FirTreeObstacle::IsNextCollideAvailable() const {
    // A top touch keeps further collisions available even where the base class would refuse them.
    return ObstacleGeneral::IsNextCollideAvailable() || isTopTouchTriggered;
}

bool FirTreeObstacle::CanFlyingCharacterScaleAfterCollision() const {
    // Scaling needs the base class to agree and is ruled out after a top touch or for a fiery
    // character.
    return ObstacleGeneral::CanFlyingCharacterScaleAfterCollision() && collisionType != CollisionType::TopTouch &&
           !isFlyingCharacterFiery;
}

engine::Vector2 FirTreeObstacle::RecalculateFlyingVelocity(engine::Vector2 currentVelocity,
                                                           float& outYVelocityChangeDuration, engine::Vector2) {
    outYVelocityChangeDuration = -1.0f;
    // The tree leaves the velocity as it was; a fall gets its speed from the part's own settings
    // when the event arrives.
    return currentVelocity;
}
