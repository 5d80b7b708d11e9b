// The penguin's ability, skins, trails, shadow, held effects and the
// reactions to its animation events.
#include <algorithm>
#include <cmath>
#include <string>

#include "flight/AudioManager.h"
#include "flight/BeatingCharacter.h"
#include "flight/EggCharacter.h"
#include "flight/FatalityBase.h"
#include "flight/FlyingCharacter.h"
#include "flight/FlyingCharacterAnimationCache.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "framework/CustomDebug.h"
#include "framework/pool/PoolableObjectInfo.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/resources/Template.h"
#include "platform/sprites/BaseSprite.h"
#include "world/ParticleSystemHandler.h"
#include "world/ParticleSystemManager.h"

namespace {
using S = FlyingCharacterState;
using A = FlyingCharacterAnimationType;
using T = FlyingCharacterTrailType;

void PlayAudio(std::string_view key) {
    if (AudioManager* audio = AudioManager::InstanceIfExist()) audio->PlayAudioWithKey(key);
}
}  // namespace

// Subscriptions.

void FlyingCharacter::Subscribe(bool on) {
    using Cache = FlyingCharacterAnimationCache;
    // The same list serves both directions, so an event added below is also removed. Removal
    // builds a fresh action and relies on it matching the added one by target and method.
    auto link = [on](auto& event, auto handler) {
        if (on) {
            event += handler;
        } else {
            event -= handler;
        }
    };
    // The cache's events are static and carry no sender, so a subscribed penguin reacts whichever
    // cache raised them.
    link(Cache::OnWhackAnimationEnd(), engine::Action<>{this, &FlyingCharacter::Cache_OnWhackAnimationEnd});
    link(Cache::OnCrapStarted(), engine::Action<>{this, &FlyingCharacter::Cache_OnCrapStarted});
    link(Cache::OnSkeletonAnimationEnd(), engine::Action<>{this, &FlyingCharacter::Cache_OnSkeletonAnimationEnd});
    link(Cache::OnFarted(), engine::Action<>{this, &FlyingCharacter::Cache_OnFarted});
    link(Cache::OnFatalitySharkJump(), engine::Action<>{this, &FlyingCharacter::Cache_OnFatalitySharkJump});
    link(Cache::OnEggReady(), engine::Action<>{this, &FlyingCharacter::Cache_OnEggReady});
    link(Cache::OnRainbowStarted(), engine::Action<>{this, &FlyingCharacter::Cache_OnRainbowStarted});
    link(Cache::OnRainbowEnded(), engine::Action<>{this, &FlyingCharacter::Cache_OnRainbowEnded});
    link(Cache::OnFlagCastellannEnterEnded(), engine::Action<>{this, &FlyingCharacter::Cache_OnFlagStageMayMove});
    link(Cache::OnDescentFromFlagEnded(), engine::Action<>{this, &FlyingCharacter::Cache_OnFlagStageMayMove});
    link(Cache::OnSexyAnimationStateChanged(),
         engine::Action<bool>{this, &FlyingCharacter::Cache_OnSexyAnimationStateChanged});
    link(Cache::OnFlyStarAnimationStateChanged(),
         engine::Action<bool>{this, &FlyingCharacter::Cache_OnFlyStarAnimationStateChanged});
    link(Cache::OnHeartsStart(), engine::Action<>{this, &FlyingCharacter::Cache_OnHeartsStart});
    link(Cache::OnTearsStart(), engine::Action<>{this, &FlyingCharacter::Cache_OnTearsStart});
    link(BeatingCharacter::OnIdealKick(), engine::Action<>{this, &FlyingCharacter::BeatingCharacter_OnIdealKick});
    link(FatalityBase::OnFatalityStarted(),
         engine::Action<FatalityType>{this, &FlyingCharacter::FatalityBase_OnFatalityStarted});
}

// Ability.

void FlyingCharacter::SetIsAbilityAvailable(bool value) {
    // The old value is kept so that only a change from true to false stops the ability. The call
    // goes to the ability object, not to this class's StopAbility, so state, animation and trails
    // are not touched here.
    const bool was = isAbilityAvailable;
    isAbilityAvailable = value;
    if (was && !value && currentAbility) currentAbility->StopAbility();
}

// Starts the ability from SpaceLaunch or Flying, and enters the ability state once the ability
// reports itself active. In other states, without an ability or while none is available, it
// returns before the level is marked as having used one.
void FlyingCharacter::StartAbility() {
    if (!currentAbility || !isAbilityAvailable) return;
    const S state = currentFlyingCharacterState;
    if (state != S::SpaceLaunch && state != S::Flying) return;
    currentAbility->StartAbility();
    if (LevelsManager* levels = LevelsManager::InstanceIfExist()) {
        if (Level* level = levels->CurrentLevel()) level->isAbilityUsed = true;
    }
    if (!currentAbility->IsAbilityActive()) return;
    SetCurrentFlyingCharacterState(currentAbilityFlyingCharacterState);
    FlyingCharacterAnimationCache* cache = characterAnimationCache.get();
    if (currentAbility->AbilityType() == FlyingCharacterAbilityType::Flying) {
        SetIsAirTrailActive(false);
        // The dive follows the pose: one of the three ass animations leads to AbilityAss, anything
        // else to an even draw between the other two.
        if (cache) {
            if (IsCurrentAnimation(cache->CachedAbilityAssAnimation()) ||
                IsCurrentAnimation(cache->CachedFlyAssSwayAnimation()) ||
                IsCurrentAnimation(cache->CachedFlyAssAnimation())) {
                cache->SetAnimation(A::AbilityAss, true);
            } else {
                cache->SetAnimation(engine::Random::value() <= 0.5f ? A::AbilityFirst : A::AbilitySecond, true);
            }
        }
    } else if (currentAbility->AbilityType() == FlyingCharacterAbilityType::RumblehornAbility) {
        // Both values belong to a single run. Left over from an earlier one, the time would let
        // StopAbility switch the trails too soon and the velocity would push the first
        // AbilityFrame.
        currentRumblehornAbilityActiveTime = 0.0f;
        rumblehornAdditionalVelocity = {};
        // The rise is cut and handed to the next contact.
        if (flyingVelocity.y > 0.0f) {
            // A velocity of (-8, 5) stores (0, 5) and flies on with (-8, 0); x is not stored
            // because it is not taken away. Without a rise, zero is stored, which also clears the
            // value of an earlier run.
            beforeRumblehornAbilityVelocity = {0.0f, flyingVelocity.y};
            flyingVelocity.y = 0.0f;
        } else {
            beforeRumblehornAbilityVelocity = {};
        }
    }
    SetIsAbilityTrailActive(currentAbility->IsAbilityActive());
}

// Ends the ability and restores animation, trails and state around it. Activity is read once at
// the top, because stopping the ability can change the answer that later steps depend on.
void FlyingCharacter::StopAbility() {
    if (!currentAbility) return;
    const bool wasActive = currentAbility->IsAbilityActive();
    FlyingCharacterAnimationCache* cache = characterAnimationCache.get();
    if (wasActive && cache) {
        // A stop without a running ability must not interrupt the animation in progress, hence the
        // test above. An ass pose leads to one of the two ass flights; otherwise the cache draws,
        // with all its lists open when the penguin rises faster than
        // minYVelocityForSpecialAnimation.
        if (IsCurrentAnimation(cache->CachedAbilityAssAnimation()) ||
            IsCurrentAnimation(cache->CachedFlyAssSwayAnimation()) ||
            IsCurrentAnimation(cache->CachedFlyAssAnimation())) {
            cache->SetAnimation(engine::Random::value() > 0.5f ? A::FlyAssSway : A::FlyAss, true);
        } else {
            cache->PlayRandomFlyAnimation(false, flyingVelocity.y > minYVelocityForSpecialAnimation);
        }
    }
    currentAbility->StopAbility();
    // Only the end of a running dive switches the trails back and reshapes
    // the forecast; a stop without one (any other contact) leaves them.
    if (wasActive) {
        if (currentAbility->AbilityType() == FlyingCharacterAbilityType::Flying) {
            SetIsAbilityTrailActive(currentAbility->IsAbilityActive());
            SetIsAirTrailActive(!currentAbility->IsAbilityActive());
        } else if (currentRumblehornAbilityActiveTime >= rumblehornAbilityStopedTime) {
            // With a rumblehornAbilityStopedTime of 0.5, a stop at 0.3 leaves both trails alone
            // and a stop at 0.5 switches them.
            SetIsAbilityTrailActive(false);
            SetIsAirTrailActive(true);
        }
    }
    // Comes after the switch above, which may just have turned the air trail on for a penguin
    // falling with the flag.
    if (currentFlyingCharacterState == S::DeathFlagFalling) {
        SetIsAirTrailActive(false);
        SetIsFireTrailActive(false);
    }
    if (wasActive) isNeedRecalculatePredictions = true;
    // A contact may already have moved the penguin on, for instance to a death state; that state
    // must not be overwritten with Flying.
    if (currentFlyingCharacterState == currentAbilityFlyingCharacterState) SetCurrentFlyingCharacterState(S::Flying);
}

// Ends a Flying ability but leaves a RumblehornAbility running.
void FlyingCharacter::StopCommonAbility() {
    if (currentAbility && currentAbility->AbilityType() == FlyingCharacterAbilityType::Flying) StopAbility();
}

// Moves the penguin one step while the rumblehorn ability runs, and otherwise does nothing. The
// speed is kept in two parts: flyingVelocity takes the gravity, rumblehornAdditionalVelocity the
// ability's acceleration, and their sum drives the step.
void FlyingCharacter::AbilityFrame(float dt) {
    if (!currentAbility || !currentAbility->IsAbilityActive() ||
        currentAbility->AbilityType() != FlyingCharacterAbilityType::RumblehornAbility || !rumblehornAbility) {
        return;
    }
    const engine::Vector2 v = flyingVelocity + rumblehornAdditionalVelocity;
    const float ax = rumblehornAbility->XAbilityAcceleration();
    const float ay = rumblehornAbility->YAbilityAccelearation();
    const float gd = gravityAccelerationDownMoving;
    // Distance under constant acceleration, v*dt + a*dt*dt/2. With v.y = 0, ay = -20, gd = -10 and
    // dt = 0.1 the penguin drops 0.15; flyingVelocity.y then falls by 1 and the additional
    // velocity by 2.
    engine::Vector3 offset{v.x * dt + ax * dt * dt / 2.0f, v.y * dt + (ay + gd) * dt * dt / 2.0f, 0.0f};
    // Both velocities are advanced before the raycast, so that whatever a contact writes to them
    // is not overwritten here.
    flyingVelocity.y += gd * dt;
    rumblehornAdditionalVelocity += engine::Vector2{ax * dt, ay * dt};
    engine::Transform* t = transform();
    // The new position is built from this copy, so a move made during the raycast is replaced. A
    // StoneStick finish is the exception and keeps the position it has by then.
    const engine::Vector3 before = t->position();
    PerformRaycast(offset, defaultRaycastLayerMask);
    if (!(currentFlyingCharacterState == S::Finish && deathType == FlyingCharacterDeathType::StoneStick))
        t->SetPosition(before + offset);
    FaceMotion(v);
}

// With a maximum of 3, counts 0 to 2 pass. The cache adds the condition that a slide or an earlier
// fart is still playing.
bool FlyingCharacter::IsFartAvailable() const {
    FlyingCharacterAnimationCache* cache = characterAnimationCache.get();
    return currentFlyingCharacterState == S::DeathSliding && cache && cache->IsFartAnimationAvailable() &&
           currentDeathSlidingFartMaxCount < deathSlidingFartMaxCount;
}

// Does not ask IsFartAvailable, so the caller has to. Each call adds deathSlidingFartOffset to the
// slide and uses up one of the allowed count.
void FlyingCharacter::Fart() {
    PlayPair(A::Fart, A::Dead);
    currentDeathSlidingOffset += deathSlidingFartOffset;
    ++currentDeathSlidingFartMaxCount;
    if (ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist()) {
        effects->PlaySystemOnce("FxPenguinFart", {0.0f, 0.0f, 0.0f}, engine::Quaternion::identity(),
                                fartEffectTransform.get(), TransformMode::Local);
    }
}

void FlyingCharacter::StartCharacterScaling(ScalingType scalingType, engine::Vector2 velocity) {
    // z stays 1: a flat default would squash the children's z offsets.
    if (ScaleCharacterHelper* helper = scaleCharacterHelper.get())
        helper->StartScale(transform(), scalingType, velocity, {1.0f, 1.0f, 1.0f});
}

// Skins.

void FlyingCharacter::SetCurrentFlyingCharacterSkinType(FlyingCharacterSkinType type) {
    if (type == currentFlyingCharacterSkinType) return;
    const auto it = std::find_if(flyingCharactersSkinsInfos.begin(), flyingCharactersSkinsInfos.end(),
                                 [type](const FlyingCharacterSkinInfo& info) { return info.skinType == type; });
    // An unknown type is logged, and the old skin and its recorded type stay in place.
    if (it == flyingCharactersSkinsInfos.end()) {
        CustomDebug::LogWarning("Cant find skin with type : " + std::string(engine::ToString(type)));
        return;
    }
    currentFlyingCharacterSkinType = type;
    engine::SkeletonAnimation* skeleton = characterAnimation.get();
    if (skeleton && skeleton->Initialize() && skeleton->skeleton()) skeleton->skeleton()->SetSkin(it->skinName);
}

// Held effects.

ParticleSystemHandler* FlyingCharacter::MakeHeldEffect(std::string_view name, bool loop, engine::Transform* parent) {
    ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist();
    // Callers must cope with null: without a particle manager the penguin goes on without the
    // effect. A handler that is returned has to go back through ReturnHeldEffect.
    if (!effects) return nullptr;
    return effects->CreateSystem(name, loop, {0.0f, 0.0f, 0.0f}, engine::Quaternion::identity(), parent,
                                 TransformMode::Local);
}

// Stops and clears before pooling, so that the next user does not inherit live particles. The
// reference is emptied in any case, so a second call through it finds nothing to return.
void FlyingCharacter::ReturnHeldEffect(engine::Ref<ParticleSystemHandler>& handler) {
    if (ParticleSystemHandler* held = handler.get()) {
        held->Stop();
        held->Clear();
        ParticleSystemPoolHelper::ReturnToPool(held);
    }
    handler.Reset();
}

// Keeps the handler, so that Cache_OnRainbowStarted can play it again instead of creating another.
void FlyingCharacter::StopRainbowEffect() {
    if (ParticleSystemHandler* rainbow = rainbowEffectHandler.get()) rainbow->Stop();
}

void FlyingCharacter::ReturnRainbowEffect() {
    if (rainbowEffectHandler && rainbowEffectHandler->IsPlaying()) ReturnHeldEffect(rainbowEffectHandler);
}

void FlyingCharacter::ReleaseUpgradeEffects() {
    for (engine::Ref<ParticleSystemHandler>& held : upgradeEffectHandlers) ReturnHeldEffect(held);
    upgradeEffectHandlers.clear();
    // This is the newest entry of the list, which the loop has already returned, so it is just
    // dropped; returning it here would pool it twice.
    upgradeEffectHandler.Reset();
}

void FlyingCharacter::ReleaseSkeletonBubbles() { ReturnHeldEffect(skeletonBubblesHandler); }

// Returns the held handlers first, then sweeps up the one-shots that no field refers to. The tears
// slots stay in their list, emptied, and Cache_OnTearsStart fills them again.
void FlyingCharacter::ReleaseEffects() {
    trailsHelper.ReleaseTrails();
    ReleaseUpgradeEffects();
    ReturnHeldEffect(rainbowEffectHandler);
    ReturnHeldEffect(heartsEffectHandler);
    for (engine::Ref<ParticleSystemHandler>& tears : tearsEffectsHandlers) ReturnHeldEffect(tears);
    ReleaseSkeletonBubbles();
    ReturnHeldEffect(deathSlidingEffectHandler);
    // Has to match the emptied handler: left true, the next SetIsDeathSlidingEffectActive(true)
    // would return at its first check and show nothing.
    isDeathSlidingEffectActive = false;
    // One-shots still playing under the penguin or its egg go back too.
    for (auto* info : gameObject()->GetComponentsInChildren<Modules::General::Obsolete::PoolableObjectInfo>(true)) {
        // The penguin itself is left out, and so is anything already in the pool, such as an
        // effect returned above that still hangs under it.
        if (info->gameObject() != gameObject() && !info->inPool) info->ReturnToPool();
    }
}

// Each burst made here joins upgradeEffectHandlers, so bursts from quick repeats can overlap and
// ReleaseUpgradeEffects can still return them all. The animation is not restarted if it is already
// playing.
void FlyingCharacter::PlayUpgradeJoyAnimation() {
    StopRainbowEffect();
    if (FlyingCharacterAnimationCache* cache = characterAnimationCache.get()) {
        if (!IsCurrentAnimation(cache->CachedUpgradeJoyAnimation())) cache->SetAnimation(A::UpgradeJoy, false);
    }
    ParticleSystemHandler* handler = MakeHeldEffect("FxUpgradeHearts", false, upgradeParentTransform.get());
    if (!handler) return;
    handler->Play(true);
    upgradeEffectHandler = handler;
    upgradeEffectHandlers.emplace_back(handler);
}

EggCharacter* FlyingCharacter::CurrentEgg() const { return currentEgg.get(); }

void FlyingCharacter::DestroyEgg() {
    if (EggCharacter* egg = currentEgg.get()) {
        // Pooled objects must leave before the egg is destroyed, since destroying the parent would
        // take them along and the pool would lose them.
        for (auto* info : egg->GetComponentsInChildren<Modules::General::Obsolete::PoolableObjectInfo>(true)) {
            if (!info->inPool) info->ReturnToPool();
        }
        engine::Object::Destroy(egg->gameObject());
    }
    currentEgg.Reset();
}

// Reactions.

void FlyingCharacter::Cache_OnWhackAnimationEnd() { OnWhackFinished()(); }
void FlyingCharacter::Cache_OnCrapStarted() { OnCrapStart()(); }
void FlyingCharacter::Cache_OnSkeletonAnimationEnd() { SetCurrentFlyingCharacterState(S::Finish); }

void FlyingCharacter::Cache_OnFarted() {
    // A one-shot: it goes back to its pool by itself.
    if (ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist()) {
        effects->PlaySystemOnce("FxPenguinFart", {0.0f, 0.0f, 0.0f}, engine::Quaternion::identity(),
                                fartEffectTransform.get(), TransformMode::Local);
    }
    PlayAudio("penguin_fart");
}

void FlyingCharacter::Cache_OnFatalitySharkJump() {
    SetIsShadowVisible(false);
    SetIsFlipped(false);
}

void FlyingCharacter::Cache_OnEggReady() {
    // A second event would make a second egg and leave the first hanging.
    if (currentFlyingCharacterState != S::Finish || currentEgg || eggTemplate.empty()) return;
    // eggInitTransform gives just the starting position; parent and rotation are the penguin's
    // own, so the egg moves with it.
    engine::Transform* at = eggInitTransform ? eggInitTransform.get() : transform();
    engine::GameObject* made =
        engine::Instantiate(std::string_view(eggTemplate), at->position(), transform()->rotation(), transform());
    EggCharacter* egg = made ? made->GetComponent<EggCharacter>() : nullptr;
    if (!egg) return;
    currentEgg = egg;
    egg->Init(isFlipped);
}

void FlyingCharacter::Cache_OnRainbowStarted() {
    if (!rainbowEffectHandler)
        rainbowEffectHandler = MakeHeldEffect("FxPenguinRainbow", true, rainbowParentTransform.get());
    if (ParticleSystemHandler* rainbow = rainbowEffectHandler.get()) rainbow->Play(true);
}

void FlyingCharacter::Cache_OnRainbowEnded() { StopRainbowEffect(); }
void FlyingCharacter::Cache_OnFlagStageMayMove() { canDescentsFromFlag = true; }

void FlyingCharacter::Cache_OnSexyAnimationStateChanged(bool isActive) {
    // Both the start and the end are ignored during the rumblehorn ability, so the heart trail
    // stays as it is.
    if (currentFlyingCharacterState == S::AbilityRumblehorn) return;
    SetIsHeartTrailActive(isActive);
    if (!isActive) CheckTrailsVisibility();
}

void FlyingCharacter::Cache_OnFlyStarAnimationStateChanged(bool isActive) {
    if (!isActive) {
        SetIsFlyStarTrailActive(false);
        // The setter above returns early when the star trail was off, as it is for a penguin that
        // was not fiery, so the other trails are checked here as well.
        CheckTrailsVisibility();
    } else if (isFlyingCharacterFiery) {
        SetIsFlyStarTrailActive(true);
    }
}

void FlyingCharacter::Cache_OnHeartsStart() {
    if (!heartsEffectHandler) heartsEffectHandler = MakeHeldEffect("FxHearts", false, heartsParentTransform.get());
    if (ParticleSystemHandler* hearts = heartsEffectHandler.get()) hearts->Play(true);
}

void FlyingCharacter::Cache_OnTearsStart() {
    // Slot i belongs to parent i. Resizing keeps the handlers already made, and the loop creates
    // just the empty ones.
    if (tearsEffectsHandlers.size() != tearsParentTransforms.size())
        tearsEffectsHandlers.resize(tearsParentTransforms.size());
    for (std::size_t i = 0; i < tearsParentTransforms.size(); ++i) {
        if (!tearsEffectsHandlers[i])
            tearsEffectsHandlers[i] = MakeHeldEffect("FxTears", false, tearsParentTransforms[i].get());
        if (ParticleSystemHandler* tears = tearsEffectsHandlers[i].get()) tears->Play(true);
    }
}

void FlyingCharacter::BeatingCharacter_OnIdealKick() {
    SetCurrentFlyingCharacterSkinType(FlyingCharacterSkinType::Naked);
}

void FlyingCharacter::FatalityBase_OnFatalityStarted(FatalityType type) {
    if (type != FatalityType::Shark) return;
    if (FlyingCharacterAnimationCache* cache = characterAnimationCache.get())
        cache->SetAnimation(A::FatalityShark, false);
}

void FlyingCharacter::IceHoleObstacle_OnFlyingCharacterKilled() {
    // Only a penguin the piranhas reached under water is theirs: one whose swim
    // ended before they came flies on (its skeleton's end would finish the run
    // in mid-air).
    if (currentFlyingCharacterState != S::DeathSwimmingSliding && currentFlyingCharacterState != S::DeathSwimming)
        return;
    // The run is not finished here: that waits for the SkeletonReached event, which ends in
    // Cache_OnSkeletonAnimationEnd.
    if (FlyingCharacterAnimationCache* cache = characterAnimationCache.get()) cache->SetAnimation(A::Skeleton, false);
    // A loop from an earlier kill goes back first; overwriting its reference would leave it
    // playing with nothing left to return it.
    ReleaseSkeletonBubbles();
    skeletonBubblesHandler = MakeHeldEffect("FxTrailPenguinSkeleton", true, skeletonBubblesEffectTransform.get());
    if (ParticleSystemHandler* bubbles = skeletonBubblesHandler.get()) bubbles->Play(true);
}

// Trails.

void FlyingCharacter::SetFiery(bool fiery) {
    isFlyingCharacterFiery = fiery;
    SetIsFireTrailActive(fiery);
}

// Stopping calls CheckTrailsVisibility, which calls this setter again. The check on the first line
// ends that exchange once the trail is in the wanted state.
void FlyingCharacter::SetIsFireTrailActive(bool value) {
    if (value == IsFireTrailActive()) return;
    if (value) {
        trailsHelper.PlayTrail(T::Fire, true);
    } else {
        trailsHelper.StopPlayTrail(T::Fire, true);
        CheckTrailsVisibility();
    }
}

void FlyingCharacter::SetIsAirTrailActive(bool value) {
    // While an air trail runs, a further call with true ends here, so the kind is chosen at
    // switch-on and does not follow later changes of speed.
    if (value == IsAirTrailActive()) return;
    if (value) {
        // Magnitudes are compared because x speeds can be negative: with a target of -10, a speed
        // of -8 gives AirDefault and -12 gives AirSpeed.
        const bool slow = std::abs(flyingVelocity.x) < std::abs(targetMaxXVelocity);
        const T kind = slow ? T::AirDefault : T::AirSpeed;
        trailsHelper.PlayTrail(kind, true);
        trailsHelper.StopPlayTrail(slow ? T::AirSpeed : T::AirDefault, true);
    } else {
        trailsHelper.StopPlayTrail(T::AirDefault, true);
        trailsHelper.StopPlayTrail(T::AirSpeed, true);
    }
}

void FlyingCharacter::SetIsWaterTrailActive(bool value) {
    if (value == IsWaterTrailActive()) return;
    if (value) {
        trailsHelper.PlayTrail(T::Water, true);
    } else {
        trailsHelper.StopPlayTrail(T::Water, true);
        CheckTrailsVisibility();
    }
}

void FlyingCharacter::SetIsAbilityTrailActive(bool value) {
    if (value == IsAbilityTrailActive()) return;
    if (value) {
        trailsHelper.PlayTrail(T::Ability, true);
    } else {
        trailsHelper.StopPlayTrail(T::Ability, false);
    }
}

void FlyingCharacter::SetIsSnowBallTrailActive(bool value) {
    // Also keeps the rolling sound from being started again while the trail is on.
    if (value == IsSnowBallTrailActive()) return;
    if (value) {
        trailsHelper.PlayTrail(T::SnowBall, true);
        PlayAudio("snowball_rolling");
    } else {
        trailsHelper.StopPlayTrail(T::SnowBall, true);
        CheckTrailsVisibility();
        if (AudioManager* audio = AudioManager::InstanceIfExist()) audio->StopAudioWithKey("snowball_rolling");
    }
}

void FlyingCharacter::SetIsFlyStarTrailActive(bool value) {
    if (value == IsFlyStarTrailActive()) return;
    if (value) {
        trailsHelper.PlayTrail(T::FireStar, true);
    } else {
        trailsHelper.StopPlayTrail(T::FireStar, true);
        CheckTrailsVisibility();
    }
}

void FlyingCharacter::SetIsHeartTrailActive(bool value) {
    if (value == IsHeartTrailActive()) return;
    if (value) {
        trailsHelper.PlayTrail(T::Hearts, true);
    } else {
        trailsHelper.StopPlayTrail(T::Hearts, false);
    }
}

// Settles fire, air and ability trails from speed and state, so a caller that removes a special
// trail need not know what replaces it. Fire rules out air; the ability trail follows the state
// alone.
void FlyingCharacter::CheckTrailsVisibility() {
    // The comparison is signed: with a threshold of -20, a collision speed of -25 is fiery and -15
    // is not. Without horizontal speed the penguin is not fiery, whatever the last collision was.
    const bool fiery =
        !engine::Mathf::Approximately(flyingVelocity.x, 0.0f) && lastCollideXVelocity <= fieryFlyingCharacterMinSpeed;
    isFlyingCharacterFiery = fiery;
    SetIsFireTrailActive(fiery);
    const S state = currentFlyingCharacterState;
    SetIsAirTrailActive((state == S::SpaceLaunch || state == S::Flying) && !fiery);
    SetIsAbilityTrailActive(state == currentAbilityFlyingCharacterState);
}

void FlyingCharacter::SetIsDeathSlidingEffectActive(bool value) {
    if (value == isDeathSlidingEffectActive) return;
    isDeathSlidingEffectActive = value;
    if (!deathSlidingEffectHandler) {
        if (ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist()) {
            deathSlidingEffectHandler =
                effects->CreateSystem("FxPenguinSlide", true, transform()->position(), engine::Quaternion::identity(),
                                      transform(), TransformMode::World);
            if (deathSlidingEffectHandler) deathSlidingEffectHandler->Stop();
        }
    }
    ParticleSystemHandler* slide = deathSlidingEffectHandler.get();
    if (!slide) return;
    if (value) {
        slide->Play(true);
    } else {
        slide->Stop();
    }
}

// Shadow.

void FlyingCharacter::MakeShadow() {
    if (shadow || shadowTemplate.empty()) return;
    engine::GameObject* made = engine::Instantiate(std::string_view(shadowTemplate), transform());
    if (!made) return;
    shadow = made;
    // Kept as a world rotation: the shadow is a child of the penguin and would turn with it, so
    // UpdateShadow writes this value back.
    shadowWorldRotation = engine::Quaternion::Euler(shadowRotation.x, shadowRotation.y, shadowRotation.z);
    if (auto* sprite = made->GetComponent<engine::BaseSprite>()) sprite->SetColor(snowShadowColor);
    made->SetActive(false);
}

void FlyingCharacter::UpdateShadow() {
    engine::GameObject* s = shadow.get();
    if (!s || !isShadowVisible) return;
    const engine::Vector3 p = transform()->position();
    // One height fraction drives both alpha and scale. With heights from 0 to 10, y = 5 gives 0.5,
    // so alphas of 0.8 and 0.2 give 0.5 and scales of 1 and 2 give 1.5.
    const float f = engine::Mathf::InverseLerp(minShadowHeight, maxShadowHeight, p.y);
    engine::BaseSprite* sprite = shadowSprite.get();
    // The sprite is looked up again only when the shadow object has changed or the sprite is gone,
    // which saves a component search per call.
    if (shadowSpriteOwner != s || !sprite || sprite->IsDestroyed()) {
        sprite = s->GetComponent<engine::BaseSprite>();
        shadowSprite = sprite;
        shadowSpriteOwner = s;
    }
    if (sprite) {
        engine::Color c = sprite->color();
        c.a = engine::Mathf::Lerp(minShadowAlpha, maxShadowAlpha, f);
        sprite->SetColor(c);
    }
    const float scale = engine::Mathf::Lerp(minShadowScale, maxShadowScale, f);
    engine::Transform* t = s->transform();
    t->SetLocalScale({scale, scale, scale});
    // Follows the penguin in x and z but stays at shadowYPosition, although its parent rises and
    // falls.
    t->SetPosition({p.x, shadowYPosition, p.z});
    t->SetRotation(shadowWorldRotation);
}
