/*
 * Turns a contact with one of the moose's three parts into a reaction: an animation, a sound, an
 * effect on the penguin and flags for later calls. CollidePreBegin sets those flags.
 * RecalculateFlyingVelocity and CanFlyingCharacterScaleAfterCollision then read them for the
 * flight after the hit, and Level_OnBoardEndFalling for the result board. The first contact turns
 * all three part colliders off, and Init turns them on again for the next placement.
 */
#include "world/MooseObstacle.h"

#include <algorithm>

#include "flight/AudioManager.h"
#include "flight/FlyingCharacter.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/Transform.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(MooseObstacle);

namespace {
void PlaySound(const char* key) {
    if (AudioManager* audio = AudioManager::InstanceIfExist()) audio->PlayAudioWithKey(key);
}
}  // namespace

bool MooseObstacle::Touches(const MooseCollisionInfo& info, const CustomCollision2D& collision) {
    // The first test keeps an unset part from matching a collision that has no collider.
    return info.collider && collision.collider == info.collider.get();
}

void MooseObstacle::SetPartCollidersEnabled(bool enabled) {
    for (MooseCollisionInfo* info : {&backCollisionInfo, &assCollisionInfo, &legsCollisionInfo}) {
        if (info->collider) info->collider->SetEnabled(enabled);
    }
}

void MooseObstacle::Play(const std::string& first, const std::string& then) {
    engine::AnimationState* state = mooseAnimation ? mooseAnimation->state() : nullptr;
    const auto data = mooseAnimation ? mooseAnimation->skeletonData() : nullptr;
    // With no usable first animation nothing changes, so the current one goes on and the second is
    // not queued either.
    if (!state || !data || first.empty()) return;
    const engine::Animation* firstAnimation = data->FindAnimation(first);
    if (!firstAnimation) return;
    state->SetAnimation(0, firstAnimation, false);
    if (const engine::Animation* next = then.empty() ? nullptr : data->FindAnimation(then)) {
        state->AddAnimation(0, next, true, 0.0f);
    }
}

void MooseObstacle::Init(engine::Vector3 position, float maxRightBoundXPosition) {
    if (mooseAnimation) {
        // The skeleton data and the state are read just below, so the skeleton has to be set up
        // first.
        if (!mooseAnimation->valid()) mooseAnimation->Initialize();
        const auto data = mooseAnimation->skeletonData();
        engine::AnimationState* state = mooseAnimation->state();
        if (const engine::Animation* idle = data ? data->FindAnimation(idleAnimation) : nullptr; state && idle) {
            state->SetAnimation(0, idle, true);
        }
    }
    isLegCollision = false;
    canLeaveOnResult = true;
    currentCollisionAction = CollisionReactionType::Nothing;
    // The last contact of an earlier use left these off.
    SetPartCollidersEnabled(true);
    ObstacleGeneral::Init(position, maxRightBoundXPosition);
}

void MooseObstacle::CollidePreBegin(const CustomCollision2D& currentCollision) {
    // A copy, because the rear end branch clears it and the configured idle name must survive.
    std::string then = idleAnimation;
    std::string first;
    FlyingCharacter* penguin = FlyingCharacterOf(currentCollision);
    currentFlyingCharacter = penguin;
    if (penguin) isFlyingCharacterFiery = currentCollision.isFlyingCharacterFiery;
    isNegativeCollide = true;
    currentCollisionAction = CollisionReactionType::Reset;
    if (Touches(backCollisionInfo, currentCollision)) {
        // The back is tested before the fiery rule: a fiery penguin bounces off it too.
        isNegativeCollide = false;
        currentCollisionAction = CollisionReactionType::Add;
        first = backCollisionInfo.collisionAnimationName;
        PlaySound("elk_back_collision");
    } else if (isFlyingCharacterFiery) {
        const MooseCollisionInfo* part = Touches(assCollisionInfo, currentCollision)    ? &assCollisionInfo
                                         : Touches(legsCollisionInfo, currentCollision) ? &legsCollisionInfo
                                                                                        : nullptr;
        if (part) {
            // Played directly, since a fiery hit has its own follow-up idle. The name in first
            // stays empty, so the shared Play call at the end does nothing and this reaction is
            // kept.
            Play(part->fieryCharacterCollisionReactionAnimationName,
                 part->fieryCharacterCollisionReactionIdleAnimationName);
        }
        canLeaveOnResult = false;
    } else if (Touches(legsCollisionInfo, currentCollision)) {
        // Only a penguin in flight is knocked into a fall and gets the moose's leg animation;
        // otherwise a kill is tried and the moose keeps its current animation.
        if (penguin && IsFlyingState(*penguin)) {
            first = legsCollisionInfo.collisionAnimationName;
            penguin->StartDeathFalling(fallingStartVelocity, fallingGravityAcceleration,
                                       FlyingCharacterDeathType::MooseLegs);
        } else if (penguin) {
            penguin->TryKillCharacter(ObstacleType::MooseLegs, currentCollision.point);
        }
        isLegCollision = true;
        PlaySound("elk_leg_collision");
    } else {
        // Any collider that is neither back nor legs is handled as the rear end.
        engine::Vector3 point = currentCollision.point;
        const float low = minMooseAssCollisionTransform ? minMooseAssCollisionTransform->position().y : point.y;
        const float high = maxMooseAssCollisionTransform ? maxMooseAssCollisionTransform->position().y : point.y;
        // Keeps the kill point between the two markers: with markers at 1 and 3, a contact at 4
        // becomes 3. std::clamp needs its limits in order, so min and max allow the markers to be
        // set either way round. A missing marker uses the contact's own height as its limit.
        point.y = std::clamp(point.y, std::min(low, high), std::max(low, high));
        // Read before the kill attempt, so the animation follows the skin worn at the contact.
        // With no penguin this is false and the naked variant plays.
        const bool isDefaultSkin =
            penguin && penguin->CurrentFlyingCharacterSkinType() == FlyingCharacterSkinType::Default;
        if (penguin) penguin->TryKillCharacter(ObstacleType::MooseAss, point);
        first = isDefaultSkin ? assCollisionInfo.collisionAnimationName : assCollisionInfo.collisionNakedAnimationName;
        // No idle is queued after this animation, and canLeaveOnResult below keeps the result
        // board from replacing it.
        then.clear();
        PlaySound("elk_ass_collision");
        canLeaveOnResult = false;
    }
    Play(first, then);
    SetPartCollidersEnabled(false);
    // Called last, so the base class works with the collision action already chosen above.
    ObstacleGeneral::CollidePreBegin(currentCollision);
}

engine::Vector2 MooseObstacle::RecalculateFlyingVelocity(engine::Vector2 currentVelocity,
                                                         float& outYVelocityChangeDuration,
                                                         engine::Vector2 additionalVelocity) {
    // Only a bounce off the back uses the base calculation; the other hits stop the penguin, or
    // leave its velocity unchanged when it is fiery.
    if (!isNegativeCollide) {
        return ObstacleGeneral::RecalculateFlyingVelocity(currentVelocity, outYVelocityChangeDuration,
                                                          additionalVelocity);
    }
    outYVelocityChangeDuration = -1.0f;
    return isFlyingCharacterFiery ? currentVelocity : engine::Vector2{};
}

bool MooseObstacle::CanFlyingCharacterScaleAfterCollision() const {
    // Beyond the base class's own condition, only a leg hit by a penguin that is not fiery allows
    // scaling.
    return ObstacleGeneral::CanFlyingCharacterScaleAfterCollision() && !isFlyingCharacterFiery && isLegCollision;
}

void MooseObstacle::Level_OnBoardEndFalling(float leftBorderPosition, float rightBorderPosition) {
    // Rear end and fiery contacts clear this flag, so their final animation stays when the board
    // comes down.
    if (!canLeaveOnResult) return;
    ObstacleGeneral::Level_OnBoardEndFalling(leftBorderPosition, rightBorderPosition);
    if (!IsEdgeUnderBoard(leftBorderPosition, rightBorderPosition)) return;
    // The side is judged from the middle of the board: with borders at 10 and 20, a moose at 14
    // plays the left animation and one at 15 the right.
    const bool onLeft = transform()->position().x < (leftBorderPosition + rightBorderPosition) * 0.5f;
    Play(onLeft ? leftBoardResultAnimationName : rightBoardResultAnimationName, {});
}
