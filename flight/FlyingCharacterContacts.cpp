// The penguin's casts, contact resolution and exits, and the deaths and
// obstacle-driven states that obstacles start.
#include <algorithm>
#include <cmath>
#include <string>

#include "flight/AudioManager.h"
#include "flight/CollidableObject.h"
#include "flight/FlyingCharacter.h"
#include "flight/FlyingCharacterAnimationCache.h"
#include "flight/FlyingCharacterAnimationType.h"
#include "framework/CustomDebug.h"
#include "framework/Scheduler.h"
#include "platform/core/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/sprites/Renderer.h"
#include "progression/MissionsManager.h"
#include "progression/TutorialManager.h"

namespace {
using S = FlyingCharacterState;
using D = FlyingCharacterDeathType;
using A = FlyingCharacterAnimationType;

// Colliders may sit on child objects, so the search goes up through the parents to the object that
// handles the contact. A null collider, or one with no such parent, gives null, and callers skip
// it.
CollidableObject* CollidableOf(const engine::Collider2D* collider) {
    if (!collider) return nullptr;
    return collider->gameObject()->GetComponentInParent<CollidableObject>(true);
}

// Uses the audio manager only if there is one; otherwise the sound is silently dropped and the
// flight goes on.
void PlaySound(std::string_view key) {
    if (AudioManager* audio = AudioManager::InstanceIfExist()) audio->PlayAudioWithKey(key);
}
}  // namespace

// Sweeps the penguin's capsule along this frame's offset, lets Collide settle each hit in turn and
// shortens characterOffset in place when one stops it. It does not move the penguin: the calling
// frame method does that, and the ones below do so only if the state is still theirs, since a
// contact may have ended it or placed the penguin itself.
void FlyingCharacter::PerformRaycast(engine::Vector3& characterOffset, int raycastLayerMask) {
    const float distance = characterOffset.magnitude();
    engine::Transform* capsule = characterCollider ? characterCollider->transform() : transform();
    engine::Transform* parent = capsule->parent();
    // The stored collider position is relative to the capsule's parent, and the cast needs world
    // space. Without a parent the two are the same.
    const engine::Vector3 origin3 =
        parent ? parent->TransformPoint(characterColliderPositionWithOffset) : characterColliderPositionWithOffset;
    const float angle = capsule->eulerAngles().z;
    const int n = engine::Physics2D::CapsuleCast(
        {origin3.x, origin3.y}, characterColliderSize, characterColliderDirection, angle,
        {characterOffset.x, characterOffset.y}, distance, raycastResults, raycastLayerMask);
    // After the swap in ExitCollisions this list still holds an older cast's colliders, so it must
    // be emptied before new hits are added.
    currentFrameCollisionsColliders.clear();
    engine::Collider2D* blocking = nullptr;
    for (int i = 0; i < n; ++i) {
        const engine::RaycastHit2D& hit = raycastResults[static_cast<std::size_t>(i)];
        const CustomCollision2D collision(hit, characterCollider.get(), isFlyingCharacterFiery);
        // Speed and state are copied before Collide, which may change both; the heldAgain test
        // below compares against them.
        const engine::Vector2 velocityBefore = flyingVelocity;
        const FlyingCharacterState stateBefore = currentFlyingCharacterState;
        bool next = true;
        bool performed = false;
        Collide(collision, next, performed);
        // Recorded even when Collide ignored the hit. Otherwise a contact that still lasts, such
        // as ground during its delay, would look finished to ExitCollisions.
        currentFrameCollisionsColliders.push_back(hit.collider);
        if (next) continue;
        if (performed) {
            // An object that stopped the penguin last frame and again changed
            // neither its speed nor its state would hold it there for ever
            // (its collider left on, as a smashed stone's once was): it lets
            // the penguin through.
            const bool heldAgain = hit.collider.get() == lastBlockingCollider.get() &&
                                   flyingVelocity == velocityBefore && currentFlyingCharacterState == stateBefore;
            blocking = hit.collider.get();
            if (heldAgain) continue;
            // The depth is a length and hit.fraction a share of the cast, so the depth is divided
            // by the distance first. With a distance of 2 and a fraction of 0.5 the offset becomes
            // 1 plus COLLISION_INTERSECTION_DEPTH long. A zero distance skips the division.
            const float depth = distance > 0.0f ? COLLISION_INTERSECTION_DEPTH / distance : 0.0f;
            characterOffset = characterOffset * (hit.fraction + depth);
        }
        break;
    }
    // Null when nothing stopped the penguin, so only blocks in consecutive casts count as holding
    // it. A collider let through as held is still stored here unless a later hit blocks, so the
    // next cast lets it through too.
    lastBlockingCollider = blocking;
    ExitCollisions();
}

// Compares the last cast's colliders with this one's and sends CollideExit to objects whose
// collider is no longer hit. Only objects that Collide put in collisionAffectedCollidables get
// one, so ignored hits end without notice.
void FlyingCharacter::ExitCollisions() {
    for (const engine::Ref<engine::Collider2D>& seen : previousFrameCollisionsColliders) {
        engine::Collider2D* previous = seen.get();
        // The collider may have been destroyed since the last cast; there is nothing left to
        // notify then.
        if (!previous) continue;
        if (std::find(currentFrameCollisionsColliders.begin(), currentFrameCollisionsColliders.end(), previous) !=
            currentFrameCollisionsColliders.end()) {
            continue;
        }
        CollidableObject* object = CollidableOf(previous);
        if (!object) continue;
        auto it = std::find(collisionAffectedCollidables.begin(), collisionAffectedCollidables.end(), object);
        if (it == collisionAffectedCollidables.end()) continue;
        // Removed before the call, so an object with several colliders gets a single exit even if
        // they all leave in the same frame.
        collisionAffectedCollidables.erase(it);
        object->CollideExit(CustomCollision2D(previous, characterCollider.get(), false));
    }
    // This cast's list becomes the one to compare with next time, without copying.
    previousFrameCollisionsColliders.swap(currentFrameCollisionsColliders);
}

// Settles one hit. The object supplies the new velocity, and from that, the surface and the state
// the penguin either ends its flight, starts to slide, sticks or bounces on. The two flags tell
// PerformRaycast what to do: their starting values, set first, mean the hit was ignored and the
// cast goes on, which is what every early return before CollidePreBegin relies on.
void FlyingCharacter::Collide(const CustomCollision2D& collision, bool& isNextCollideAvailable,
                              bool& isCollidePerformed) {
    isNextCollideAvailable = true;
    isCollidePerformed = false;
    CollidableObject* object = CollidableOf(collision.collider);
    // Kept for StartCharacterScaling at the end, when flyingVelocity already holds the result of
    // the bounce.
    const engine::Vector2 velocityBefore = flyingVelocity;
    // Types listed in interruptedAbilityObstacles leave this ability running; touching any other
    // object stops it. The test comes before the returns below, so a contact that is then ignored
    // can still stop the ability.
    if (object && currentAbility && currentAbility->AbilityType() == FlyingCharacterAbilityType::RumblehornAbility &&
        std::find(interruptedAbilityObstacles.begin(), interruptedAbilityObstacles.end(), object->Type()) ==
            interruptedAbilityObstacles.end()) {
        StopAbility();
    }
    if (!object) return;
    // The state as it was on contact. Later tests use this copy where the cause matters and read
    // currentFlyingCharacterState afresh where the object's callbacks may have changed it.
    const S state = currentFlyingCharacterState;
    if (state == S::Finish) return;
    // A sliding penguin rests on the ground, so the ground must not stop it. The delay does the
    // same for a penguin that has just bounced or been released close to the ground.
    if (object->Type() == CollidableType::Ground &&
        (state == S::DeathSliding || timeBeforeNextGroundCollision > 0.0f)) {
        return;
    }
    // The launch ends at the first obstacle, which meets a flying penguin (it
    // may knock it down, send it swimming or rolling).
    if (state == S::SpaceLaunch && object->Type() != CollidableType::Coin && object->Type() != CollidableType::Gem) {
        SetCurrentFlyingCharacterState(S::Flying);
    }
    // Must come before the questions below: the callback may change the penguin's state, even to
    // Finish, and the bounce has to take that into account.
    object->CollidePreBegin(collision);
    MissionsManager::CheckMissionsCollide(object);
    isNextCollideAvailable = object->IsNextCollideAvailable();
    isCollidePerformed = true;

    const bool isGround = object->Type() == CollidableType::Ground;
    const bool isMoney = object->Type() == CollidableType::Coin || object->Type() == CollidableType::Gem;
    if (isGround) {
        timeBeforeNextGroundCollision = MIN_DELAY_BETWEEN_GROUND_COLLISION;
        groundCollisionXPositions.push_back(transform()->position().x);
    }
    float blend = 0.0f;
    // The object may also set blend, the time over which the vertical speed should change; zero
    // means at once. The speed saved from before the ability is offered to one contact only and
    // cleared below.
    engine::Vector2 v = object->RecalculateFlyingVelocity(flyingVelocity, blend, beforeRumblehornAbilityVelocity);
    TutorialManager* tutorial = TutorialManager::InstanceIfExist();
    if (tutorial && tutorial->IsHitTutorialActive() && v.x < targetMaxXVelocity && !isMoney) {
        // With a targetMaxXVelocity of -20, a result of -25 becomes -19. Its magnitude is then
        // below the limit, so the speed decay further down does not start during this tutorial.
        v.x = targetMaxXVelocity + 1.0f;
    }
    beforeRumblehornAbilityVelocity = {};

    // Measures how steeply the penguin leaves, counted from straight left: a velocity of (-1, 0)
    // gives 0 degrees, (-1, 1) gives 180 - 135 = 45 and (0, 1) gives 90.
    const float stickAngle = 180.0f - std::atan2(v.y, v.x) * engine::Mathf::Rad2Deg;
    const bool mayDeathSlide =
        state != S::JumpDown && state != S::Swimming && state != S::DeathFalling && state != S::DeathFlagFalling;
    // The object itself ended the flight (a whale's swallow): no bounce follows,
    // or a sliding penguin would fly on out of the whale.
    const bool finishedByObject = currentFlyingCharacterState == S::Finish;
    if (finishedByObject) {
        flyingVelocity = {};
    } else if (mayDeathSlide && isGround && std::abs(v.x) < xVelocityForDeath) {
        flyingVelocity = v;
        SetCurrentFlyingCharacterState(S::DeathSliding);
    } else if ((isGround && stickAngle >= minStickAngle) || state == S::JumpDown ||
               (isGround && state == S::DeathFalling)) {
        // Outside JumpDown the pose is picked in roughly equal thirds: 0.2 gives StickAngle, 0.5
        // StickButtAngle and 0.9 StickFrontAngle.
        const float r = engine::Random::value();
        if (state == S::JumpDown) {
            PlayPair(A::StickFront, A::StickFrontIdle);
        } else if (r <= 0.33f) {
            PlayPair(A::StickAngle, A::StickAngleIdle);
        } else if (r <= 0.67f) {
            PlayPair(A::StickButtAngle, A::StickButtAngleIdle);
        } else {
            PlayPair(A::StickFrontAngle, A::StickFrontAngleIdle);
        }
        engine::Vector3 p = transform()->position();
        // Plants the penguin at height 0. The shortened cast offset is not added afterwards,
        // because the state is no longer the one the frame method checks for.
        p.y = 0.0f;
        transform()->SetPosition(p);
        // A fall keeps the type of what knocked the penguin down.
        if (state != S::DeathFalling || deathType == D::None) deathType = D::Stick;
        SetCurrentFlyingCharacterState(S::Finish);
    } else {
        // Something hit during the slide gave enough speed to fly again. The ground delay is
        // restarted because the penguin is still down at the ground, which would otherwise catch
        // it at once.
        if (state == S::DeathSliding && std::abs(v.x) > xVelocityForDeath) {
            timeBeforeNextGroundCollision = MIN_DELAY_BETWEEN_GROUND_COLLISION;
            SetCurrentFlyingCharacterState(S::Flying);
        }
        // The horizontal speed changes at once, while flyingVelocity.y keeps its old value as the
        // start of a change towards v.y that lasts blend.
        if (blend > 0.0f) {
            currentYVelocityChangeDuration = 0.0f;
            totalYVelocityChangeDuration = blend;
            startYVelocity = flyingVelocity.y;
            finishYVelocity = v.y;
            isYMoveFreeze = true;
            flyingVelocity.x = v.x;
        } else {
            flyingVelocity = v;
        }
        // Read before the flag is overwritten, so that a decay which ends here is noticed as well
        // as one which starts.
        const bool wasDecaying = isMaxVelocityCrossed;
        // Compares magnitudes, so the direction of flight does not matter. Above the limit the
        // decay starts over from the new speed; at or below it there is nothing to decay.
        if (std::abs(v.x) > std::abs(targetMaxXVelocity)) {
            isMaxVelocityCrossed = true;
            currentMaxVelocityTime = 0.0f;
            startMaxXVelocity = flyingVelocity.x;
        } else {
            isMaxVelocityCrossed = false;
        }
        // Money leaves the arc alone but a restarted or ended decay does not.
        if (isMoney && (wasDecaying || isMaxVelocityCrossed)) isNeedRecalculatePredictions = true;
        // Uses the current state, so a contact that ended or changed the flight keeps its own
        // animation. An active ability keeps its animation too.
        if (object->Type() != CollidableType::Coin && currentFlyingCharacterState == S::Flying && currentAbility &&
            !currentAbility->IsAbilityActive()) {
            if (FlyingCharacterAnimationCache* cache = characterAnimationCache.get())
                cache->PlayRandomFlyAnimation(false, std::abs(flyingVelocity.y) > minYVelocityForSpecialAnimation);
        }
    }

    // Listed once however many frames the contact lasts, so it gets one exit
    // and the list stays bounded.
    if (std::find(collisionAffectedCollidables.begin(), collisionAffectedCollidables.end(), object) ==
        collisionAffectedCollidables.end()) {
        collisionAffectedCollidables.push_back(object);
    }
    // Raised once speed and state are settled but before CollidePostBegin, while the object is
    // still in its contact.
    OnCollide()(object->Type(), object->CollisionAction());
    // The air trail picks its kind anew for the new speed.
    if (IsAirTrailActive() && !IsFireTrailActive()) {
        SetIsAirTrailActive(false);
        SetIsAirTrailActive(true);
    }
    // Read first: the contact may hand the object back to its pool.
    const bool canScale = object->CanFlyingCharacterScaleAfterCollision();
    const ScalingType scaling = object->CharacterScalingType();
    object->CollidePostBegin(collision);
    if (canScale) {
        StartCharacterScaling(scaling, velocityBefore);
    } else if (ScaleCharacterHelper* helper = scaleCharacterHelper.get()) {
        helper->SetDefaultScale(transform());
    }
    // Money does not count as an obstacle: the predictions, the fiery state and
    // lastCollideXVelocity stay as the last real obstacle left them, apart from the decay case
    // above.
    if (isMoney) return;
    if (currentFlyingCharacterState == S::SpaceLaunch) SetCurrentFlyingCharacterState(S::Flying);
    isNeedRecalculatePredictions = true;
    // Leftward speeds are negative, so faster means smaller: with a threshold of -30, a speed of
    // -35 is fiery and -20 is not.
    SetFiery(flyingVelocity.x <= fieryFlyingCharacterMinSpeed);
    lastCollideXVelocity = flyingVelocity.x;
}

// Decides whether an obstacle ends the flight in the current state and returns true if it does.
// True does not always mean Finish has been entered: the flag castellan and the ice archer only
// stop the penguin here and leave the state alone.
bool FlyingCharacter::TryKillCharacter(ObstacleType killerType, engine::Vector3 collisionPoint) {
    const S state = currentFlyingCharacterState;
    engine::Transform* t = transform();
    // Speed, position and death type are set before the state, so whatever the change to Finish
    // sets off sees the final values. Without setType the earlier death type stays.
    auto finish = [&](bool atPoint, D type, bool setType) {
        flyingVelocity = {};
        if (atPoint) t->SetPosition(collisionPoint);
        if (setType) deathType = type;
        SetCurrentFlyingCharacterState(S::Finish);
        return true;
    };
    // A penguin already falling to its death cannot be killed again, except that the whale may
    // still eat it.
    if (state == S::DeathFalling && killerType != ObstacleType::EatingKillerWhale) return false;
    switch (killerType) {
        case ObstacleType::IceHill:
            if (state == S::DeathSliding) return finish(false, D::None, false);
            // An ice hill breaks the roll instead of killing: the penguin flies on at the finish
            // velocity given to StartRolling and the result is false. The ground delay keeps the
            // surface it rolled on from catching it at once.
            if (state == S::Rolling) {
                flyingVelocity = rollingFinishVelocity;
                timeBeforeNextGroundCollision = MIN_DELAY_BETWEEN_GROUND_COLLISION;
                isRollingFallingFinished = false;
                SetIsSnowBallTrailActive(false);
                SetCurrentFlyingCharacterState(S::Flying);
                return false;
            }
            PlayStoneStick();
            return finish(true, D::IceHillStoneStick, true);
        case ObstacleType::FirTree:
        case ObstacleType::MooseLegs:
        case ObstacleType::JumpingKillerWhale:
            // These obstacles stop only a penguin that is already sliding; in any other state the
            // caller gets false and the penguin goes on.
            return state == S::DeathSliding ? finish(false, D::None, false) : false;
        case ObstacleType::Stone:
            if (state == S::DeathSliding) return finish(false, D::None, false);
            PlayStoneStick();
            return finish(true, D::StoneStick, true);
        case ObstacleType::MooseAss:
            // The penguin disappears into the moose.
            for (auto* renderer : gameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
                renderer->SetEnabled(false);
            }
            return finish(true, D::AssStick, true);
        // Only stops the penguin and starts the enter animation. The death type and the
        // DeathFlagFalling state are set by StartDeathFlagFalling.
        case ObstacleType::FlagCastellan:
            if (state == S::DeathSliding) return false;
            if (FlyingCharacterAnimationCache* cache = characterAnimationCache.get())
                cache->SetAnimation(A::CollisionFlagEnter, false);
            PlaySound("flag_castellan_whoosh");
            flyingVelocity = {};
            return true;
        case ObstacleType::IceArcher:
            if (state == S::DeathSliding) return false;
            flyingVelocity = {};
            deathType = D::IceArcherStick;
            if (characterAnimationCache) {
                // The call runs after a delay, by which time the penguin may be gone, so it holds
                // a Ref and checks both the penguin and its cache instead of using this.
                engine::Ref<FlyingCharacter> self(this);
                Modules::General::Scheduler::Instance()->CallMethodWithDelay(
                    this,
                    [self] {
                        FlyingCharacter* penguin = self.get();
                        FlyingCharacterAnimationCache* cache =
                            penguin ? penguin->characterAnimationCache.get() : nullptr;
                        if (cache) cache->SetAnimation(A::ResultArcher, true);
                    },
                    ARCHER_RESULT_ANIMATION_DELAY, false);
            }
            return true;
        case ObstacleType::EatingKillerWhale:
            // The penguin is moved and marked as swallowed before finish changes the state, so
            // code that reacts to Finish can already see both.
            t->SetPosition(collisionPoint);
            isSwallowed = true;
            return finish(false, D::Eaten, true);
        default:
            return false;
    }
}

// Starts the fall after a deadly knock, but only from flight or the rumblehorn ability; in other
// states the call does nothing. The fall has its own velocity, so the flying one is cleared, and
// everything is stored before the state changes.
void FlyingCharacter::StartDeathFalling(engine::Vector2 startVelocity, float gravityAcceleration,
                                        FlyingCharacterDeathType deathTypeParam) {
    if (currentFlyingCharacterState != S::Flying && currentFlyingCharacterState != S::AbilityRumblehorn) return;
    flyingVelocity = {};
    deathFallingVelocity = startVelocity;
    deathFallingGravityAcceleration = gravityAcceleration;
    deathType = deathTypeParam;
    SetIsFlipped(true);
    SetCurrentFlyingCharacterState(S::DeathFalling);
}

// Moves by v * dt + g * dt * dt / 2, so the old velocity must be used before it is updated. With a
// speed of 2, gravity of -10 and dt of 0.1, the step is 0.2 - 0.05 = 0.15 and the speed becomes 1.
void FlyingCharacter::DeathFallingFrame(float dt) {
    const float a = deathFallingGravityAcceleration * dt;
    engine::Vector3 offset{deathFallingVelocity.x * dt, deathFallingVelocity.y * dt + a * dt / 2.0f, 0.0f};
    deathFallingVelocity.y += a;
    FaceMotion(deathFallingVelocity);
    PerformRaycast(offset, defaultRaycastLayerMask);
    if (currentFlyingCharacterState == S::DeathFalling) MoveBy(offset);
}

// Slides along a curve over a fixed time, then finishes with the Slide type. An obstacle hit on
// the way may end the slide sooner through PerformRaycast.
void FlyingCharacter::DeathSlidingFrame(float dt) {
    if (currentDeathSlidingDuration < deathSlidingDuration) {
        currentDeathSlidingDuration += dt;
        float t = engine::Mathf::Clamp01(currentDeathSlidingDuration / deathSlidingDuration);
        if (deathSlidingCurve.length() > 0) t = deathSlidingCurve.Evaluate(t);
        // The target is worked out from the start point and the step is what is missing to reach
        // it, so errors do not add up. Without a curve, a quarter of the time into an offset of -4
        // from x = 10 the target is 9, wherever the penguin is now.
        engine::Vector3 offset = deathSlidingStartPosition + currentDeathSlidingOffset * t - transform()->position();
        PerformRaycast(offset, defaultRaycastLayerMask);
        if (currentFlyingCharacterState == S::DeathSliding) MoveBy(offset);
        return;
    }
    deathType = D::Slide;
    SetCurrentFlyingCharacterState(S::Finish);
}

// Takes over the water's parameters and enters Swimming. Any state other than the three tested is
// refused with a log line and changes nothing.
void FlyingCharacter::StartSwimming(float xVelocity, engine::Vector2 finishVelocity, float duration,
                                    const engine::AnimationCurve& curve, float depth, bool canScale,
                                    ScalingType scalingType) {
    const S state = currentFlyingCharacterState;
    if (state != S::Flying && state != S::DeathSliding && state != S::AbilityRumblehorn) {
        CustomDebug::Log("Flying character can't swim from state " + std::string(engine::ToString(state)));
        return;
    }
    swimmingXVelocity = xVelocity;
    swimmingFinishVelocity = finishVelocity;
    swimmingTotalDuration = duration;
    swimmingCurrentDuration = 0.0f;
    swimmingCurve = curve;
    swimmingDepth = depth;
    canScaleAfterSwimming = canScale;
    afterSwimmingScalingType = scalingType;
    // SwimmingFrame turns the penguin by the difference from its last position, so the first frame
    // needs this starting point.
    const engine::Vector3 local = transform()->localPosition();
    swimmingLastPosition = {local.x, local.y};
    SetCurrentFlyingCharacterState(S::Swimming);
}

// Moves forward step by step but sets the height directly from the elapsed share of time, without
// a cast, so no contacts are found under water.
void FlyingCharacter::SwimmingFrame(float dt) {
    engine::Transform* t = transform();
    // Looks one frame ahead: the frame that would reach the total makes no move and releases the
    // penguin below instead. A zero duration goes straight there and is never divided by.
    if (swimmingCurrentDuration + dt < swimmingTotalDuration) {
        swimmingCurrentDuration += dt;
        const float f = engine::Mathf::Clamp01(swimmingCurrentDuration / swimmingTotalDuration);
        if (f >= FACTOR_FOR_ENABLE_WATER_TRAIL) SetIsWaterTrailActive(true);
        const float p = swimmingCurve.length() > 0 ? swimmingCurve.Evaluate(f) : f;
        engine::Vector3 local = t->localPosition();
        local.x += swimmingXVelocity * dt;
        // The curve value rises from the bottom to the surface: with a depth of 2, p = 0 gives -2,
        // p = 0.75 gives -0.5 and p = 1 gives 0.
        local.y = -(1.0f - p) * swimmingDepth;
        t->SetLocalPosition(local);
        FaceMotion({local.x - swimmingLastPosition.x, local.y - swimmingLastPosition.y});
        swimmingLastPosition = {local.x, local.y};
        return;
    }
    flyingVelocity = swimmingFinishVelocity;
    // The penguin comes out near height 0, so ground contacts are ignored for a moment to let it
    // get away.
    timeBeforeNextGroundCollision = MIN_DELAY_BETWEEN_GROUND_COLLISION;
    SetIsWaterTrailActive(false);
    if (MissionsManager* missions = MissionsManager::InstanceIfExist())
        missions->AddMissionProgress(MissionType::Subzero, 1.0f);
    if (canScaleAfterSwimming) StartCharacterScaling(afterSwimmingScalingType, flyingVelocity);
    SetCurrentFlyingCharacterState(S::Flying);
}

// Ignored unless the penguin is swimming, so reaching the hole in another state has no effect.
void FlyingCharacter::IceHoleObstacle_OnFlyingCharacterReached() {
    if (currentFlyingCharacterState != S::Swimming) return;
    flyingVelocity = {};
    SetCurrentFlyingCharacterState(S::DeathSwimmingSliding);
}

// Sets the position straight from the start point and the curve, with no cast, so nothing can
// interrupt it. When the time is up the death counts as Eaten and DeathSwimming follows.
void FlyingCharacter::DeathSwimmingSlidingFrame(float dt) {
    if (currentDeathSwimmingDuration < deathSwimmingDuration) {
        currentDeathSwimmingDuration += dt;
        float t = engine::Mathf::Clamp01(currentDeathSwimmingDuration / deathSwimmingDuration);
        if (deathSwimmingCurve.length() > 0) t = deathSwimmingCurve.Evaluate(t);
        transform()->SetPosition(deathSwimmingStartPosition + currentDeathSwimmingOffset * t);
        return;
    }
    deathType = D::Eaten;
    SetCurrentFlyingCharacterState(S::DeathSwimming);
}

// Stores the roll's parameters and enters Rolling, which is possible only from flight or the
// rumblehorn ability. The state is set last, so it overrides whatever state stopping the ability
// leaves.
void FlyingCharacter::StartRolling(float xVelocity, engine::Vector2 finishVelocity, int raycastMask,
                                   float fallingHeight, float maxFallingVelocity, bool isFallingImmediately) {
    const S state = currentFlyingCharacterState;
    if (state != S::Flying && state != S::AbilityRumblehorn) {
        CustomDebug::Log("Flying character can't roll from state " + std::string(engine::ToString(state)));
        return;
    }
    if (currentAbility && currentAbility->IsAbilityActive()) StopAbility();
    rollingXVelocity = xVelocity;
    rollingFinishVelocity = finishVelocity;
    rollingRaycastMask = raycastMask;
    rollingFallingHeight = fallingHeight;
    // Limits only the upward side: with a maximum of 2, a speed of 5 becomes 2 while -3 stays -3.
    rollingFallingVelocity = std::min(flyingVelocity.y, maxFallingVelocity);
    isRollingFallingFinished = false;
    // Placed at the rolling height, the penguin skips the fall, and the first RollingFrame goes
    // straight to the landing branch.
    if (isFallingImmediately) {
        engine::Vector3 p = transform()->position();
        p.y = fallingHeight;
        transform()->SetPosition(p);
    }
    SetCurrentFlyingCharacterState(S::Rolling);
}

// Moves forward at a constant speed and, until the rolling height is reached, falls as well. It
// casts with the roll's own mask, so different objects may stop it than in flight.
void FlyingCharacter::RollingFrame(float dt) {
    engine::Vector3 offset{rollingXVelocity * dt, 0.0f, 0.0f};
    const float y = transform()->position().y;
    if (std::abs(y - rollingFallingHeight) > engine::Mathf::Epsilon) {
        const float g = rollingFallingVelocity > 0.0f ? gravityAccelerationUpMoving : gravityAccelerationDownMoving;
        const float a = g * dt;
        float dy = rollingFallingVelocity * dt + a * dt / 2.0f;
        // Cuts the last step so the penguin lands exactly: from y = 1 to a height of 0 a step of
        // -1.5 becomes -1. Without this it would pass the height and the landing branch would not
        // be reached.
        if (y + dy < rollingFallingHeight) dy = rollingFallingHeight - y;
        offset.y = dy;
        DisableAllTrails();
        rollingFallingVelocity += a;
    } else if (!isRollingFallingFinished) {
        isRollingFallingFinished = true;
        OnRollingFallingFinished()(this);
        SetIsSnowBallTrailActive(true);
        PlayPair(A::SnowballAppear, A::SnowballIdle);
    }
    PerformRaycast(offset, rollingRaycastMask);
    if (currentFlyingCharacterState == S::Rolling) MoveBy(offset);
}

// Attaches the penguin to the flag and prepares the first of two moves: down the flag, then a jump
// off it. FlagDescentFrame carries out both, and each arrival callback sets up what comes next.
void FlyingCharacter::StartDeathFlagFalling(float downFlagCastellanYPosition, float duration,
                                            engine::Transform* parent) {
    engine::Transform* t = transform();
    t->SetParent(parent, true);
    deathType = D::FlagCastellan;
    SetCurrentFlyingCharacterState(S::DeathFlagFalling);
    const engine::Vector3 world = t->position();
    t->SetLocalPosition({X_OFFSET_ON_FLAG_CASTELLAN, world.y, world.z});
    if (FlyingCharacterAnimationCache* cache = characterAnimationCache.get())
        cache->AddAnimation(A::CollisionFlagIdle, true, 0.0f);
    // Moving waits for the end of the flag-enter animation.
    canDescentsFromFlag = false;
    StartFlagStage({0.0f, downFlagCastellanYPosition, 0.0f}, duration, &FlyingCharacter::OnFlagStageOneArrived);
}

// Takes the end in local space and stores the whole distance once, so the speed stays even over
// the stage. The stage is only armed here; it moves while canDescentsFromFlag is true.
void FlyingCharacter::StartFlagStage(engine::Vector3 end, float duration, void (FlyingCharacter::*onArrived)()) {
    endFlagPosition = end;
    flagCastellanDescentDuration = duration;
    descentsFromFlagEndCallback = onArrived;
    distanceBetweenCharacterAndFlagEndPosition = end - transform()->localPosition();
    isFlagStageMoving = true;
}

// Sets up the jump from the flag: sideways by xOffsetBeforeDescentFromFlagCastellan and down to
// local height 0. The descent is blocked again, so the jump waits until it is allowed anew.
void FlyingCharacter::OnFlagStageOneArrived() {
    if (FlyingCharacterAnimationCache* cache = characterAnimationCache.get())
        cache->SetAnimation(A::CollisionFlagJump, false);
    PlaySound("flag_castellan_whoosh");
    canDescentsFromFlag = false;
    const engine::Vector3 local = transform()->localPosition();
    StartFlagStage({local.x - xOffsetBeforeDescentFromFlagCastellan, 0.0f, 0.0f}, JUMP_FROM_FLAG_DURATION,
                   &FlyingCharacter::OnFlagStageTwoArrived);
}

// The last stage ends the flight. The death type was already set in StartDeathFlagFalling, so
// Finish needs nothing more.
void FlyingCharacter::OnFlagStageTwoArrived() {
    if (FlyingCharacterAnimationCache* cache = characterAnimationCache.get())
        cache->AddAnimation(A::CollisionFlagResult, true, 0.0f);
    SetCurrentFlyingCharacterState(S::Finish);
}

// Shared by the stone and the ice hill. The first two clips play once and the idle loops after
// them, so the order of the calls is the order on screen.
void FlyingCharacter::PlayStoneStick() {
    FlyingCharacterAnimationCache* cache = characterAnimationCache.get();
    if (!cache) return;
    cache->SetAnimation(A::StickStone, false);
    cache->AddAnimation(A::StickStoneEgg, false, 0.0f);
    cache->AddAnimation(A::StickStoneIdle, true, 0.0f);
}

void FlyingCharacter::FlagDescentFrame(float dt) {
    // A duration of about zero would be divided by below, so such a stage does not move.
    if (!isFlagStageMoving || !canDescentsFromFlag ||
        engine::Mathf::Approximately(flagCastellanDescentDuration, 0.0f)) {
        return;
    }
    engine::Transform* t = transform();
    const engine::Vector3 current = t->localPosition();
    // Gives one axis its step and cuts it at the end point. With a distance of -4, a duration of 2
    // and dt of 0.5 the step is -1; from -3.5 towards -4 it is cut to -0.5 and the axis has
    // arrived. An axis with no distance arrives at once.
    auto stepAxis = [&](float distance, float now, float end, bool& arrived) {
        float step = distance * dt / flagCastellanDescentDuration;
        if (engine::Mathf::Approximately(step, 0.0f) || (step >= 0.0f && now + step > end) ||
            (step <= 0.0f && now + step < end)) {
            step = end - now;
            arrived = true;
        }
        return step;
    };
    bool arrivedX = false;
    bool arrivedY = false;
    const float sx = stepAxis(distanceBetweenCharacterAndFlagEndPosition.x, current.x, endFlagPosition.x, arrivedX);
    const float sy = stepAxis(distanceBetweenCharacterAndFlagEndPosition.y, current.y, endFlagPosition.y, arrivedY);
    t->SetLocalPosition({current.x + sx, current.y + sy, current.z});
    // The axes may arrive in different frames. One that is already there gets a step of zero and
    // reports its arrival again, so waiting for both needs no stored flags.
    if (arrivedX && arrivedY) {
        isFlagStageMoving = false;
        // The stage is closed and the callback cleared before the call, because the callback may
        // start the next stage. Clearing afterwards would wipe out what StartFlagStage has just
        // set.
        auto callback = descentsFromFlagEndCallback;
        descentsFromFlagEndCallback = nullptr;
        if (callback) (this->*callback)();
    }
}
