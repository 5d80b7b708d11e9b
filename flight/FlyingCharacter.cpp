/*
 * Runs the penguin through a run as a state machine. SetCurrentFlyingCharacterState changes the
 * state, EnterState prepares it and selects a frame method, and UpdateFlyingCharacter calls that
 * method through a member pointer. InitFlyingCharacter puts the penguin in BeforeJumpDown, Jump
 * starts JumpDown, and TryKick gives it a velocity and sends it into SpaceLaunch. The flying,
 * launch and jump frames work out an offset, test it with PerformRaycast and move only if the
 * state is still the same. Static events tell the rest of the game about changes.
 */
#include "flight/FlyingCharacter.h"

#include <cmath>

#include "flight/AudioManager.h"
#include "flight/CameraController.h"
#include "flight/EggCharacter.h"
#include "flight/FlyingCharacterAnimationCache.h"
#include "framework/CustomDebug.h"
#include "monetization/KXVibrationManager.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/sprites/Renderer.h"
#include "progression/BitManager.h"
#include "progression/StatisticsManager.h"
#include "progression/TutorialManager.h"
#include "progression/UpgradeAutomaticInfo.h"
#include "progression/UpgradeManager.h"
#include "world/IceHoleObstacle.h"
#include "world/ParticleSystemHandler.h"

ENGINE_REGISTER_COMPONENT(FlyingCharacter);

namespace {
struct Statics {
    engine::Event<FlyingCharacter*, FlyingCharacterState> onStateChanged;
    engine::Event<CollidableType, CollisionReactionType> onCollide;
    engine::Event<FlyingCharacter*> onRollingFallingFinished;
    engine::Event<> onWhackFinished;
    engine::Event<> onCrapStart;
};
// Function-level statics create the events on first use; the registered reset replaces them all
// together.
Statics& statics() {
    static Statics s;
    static engine::StaticReset reset{"FlyingCharacter", [] { s = Statics{}; }};
    return s;
}

void PlaySound(std::string_view key) {
    if (AudioManager* audio = AudioManager::InstanceIfExist()) audio->PlayAudioWithKey(key);
}

bool IsHitTutorialActive() {
    TutorialManager* tutorial = TutorialManager::InstanceIfExist();
    return tutorial && tutorial->IsHitTutorialActive();
}
}  // namespace

engine::Event<FlyingCharacter*, FlyingCharacterState>& FlyingCharacter::OnFlyingCharacterStateChanged() {
    return statics().onStateChanged;
}
engine::Event<CollidableType, CollisionReactionType>& FlyingCharacter::OnCollide() { return statics().onCollide; }
engine::Event<FlyingCharacter*>& FlyingCharacter::OnRollingFallingFinished() {
    return statics().onRollingFallingFinished;
}
engine::Event<>& FlyingCharacter::OnWhackFinished() { return statics().onWhackFinished; }
engine::Event<>& FlyingCharacter::OnCrapStart() { return statics().onCrapStart; }

void FlyingCharacter::OnEnable() {
    // The flag pairs this with OnDisable, so a repeated call cannot add the handlers twice.
    if (isSubscribed) return;
    isSubscribed = true;
    UpgradeManager::OnUpgradeLeveledUp() += {this, &FlyingCharacter::UpgradeManager_OnUpgradeLeveledUp};
    IceHoleObstacle::OnFlyingCharacterReached() += {this, &FlyingCharacter::IceHoleObstacle_OnFlyingCharacterReached};
    IceHoleObstacle::OnFlyingCharacterKilled() += {this, &FlyingCharacter::IceHoleObstacle_OnFlyingCharacterKilled};
    Subscribe(true);
    // These three values belong together: the state named here is the one in which
    // SetCurrentFlyingCharacterState keeps the ability available besides Flying and SpaceLaunch.
    currentAbility = rumblehornAbility.get();
    currentAbilityOwner = rumblehornAbility.get();
    currentAbilityFlyingCharacterState = FlyingCharacterState::AbilityRumblehorn;
}

void FlyingCharacter::OnDisable() {
    if (!isSubscribed) return;
    isSubscribed = false;
    UpgradeManager::OnUpgradeLeveledUp() -= {this, &FlyingCharacter::UpgradeManager_OnUpgradeLeveledUp};
    IceHoleObstacle::OnFlyingCharacterReached() -= {this, &FlyingCharacter::IceHoleObstacle_OnFlyingCharacterReached};
    IceHoleObstacle::OnFlyingCharacterKilled() -= {this, &FlyingCharacter::IceHoleObstacle_OnFlyingCharacterKilled};
    Subscribe(false);
}

// The immediate kill takes precedence over the count. The first whack leaves the shadow as it is,
// the second and third hide it, and any other count only plays the sound.
void FlyingCharacter::WhackAMole(bool isImmediately, int count) {
    using A = FlyingCharacterAnimationType;
    FlyingCharacterAnimationCache* cache = characterAnimationCache.get();
    if (isImmediately) {
        if (cache) cache->SetAnimation(A::BitKillImmediately, false);
        SetIsShadowVisible(false);
    } else if (count == 3) {
        PlayPair(A::BitThirdWhack, A::BitThirdWhackIdle);
        SetIsShadowVisible(false);
    } else if (count == 2) {
        PlayPair(A::BitSecondWhack, A::BitSecondWhackIdle);
        SetIsShadowVisible(false);
    } else if (count == 1) {
        PlayPair(A::BitFirstWhack, A::BitFirstWhackIdle);
    }
    PlaySound("snow_collision_stick");
}

void FlyingCharacter::ReturnFlyingCharacter() {
    FlyingCharacterAnimationCache* cache = characterAnimationCache.get();
    if (!cache) return;
    cache->SetAnimation(FlyingCharacterAnimationType::Return, false);
    cache->UpdateCharacterAnimation();
}

void FlyingCharacter::SetIsShadowVisible(bool value) {
    // The renderer is touched only when the flag changes, so visibility has to go through this
    // method or the flag and the renderer drift apart.
    if (isShadowVisible == value) return;
    isShadowVisible = value;
    if (engine::Renderer* renderer = shadow ? shadow->GetComponent<engine::Renderer>() : nullptr)
        renderer->SetEnabled(value);
}

void FlyingCharacter::UpgradeManager_OnUpgradeLeveledUp(UpgradeType) { ReadSpeedLimits(); }

// Runs at the start of a run and again after an upgrade levels up. Without an upgrade manager the
// earlier limits stay, and only the drag values below are set again.
void FlyingCharacter::ReadSpeedLimits() {
    UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
    if (upgrades) {
        // The cast gives null for a missing upgrade or one of another kind, and then the previous
        // decrease time is kept.
        if (auto* decay = dynamic_cast<UpgradeAutomaticCalculated*>(
                upgrades->GetUpgradeInfo(UpgradeType::MaxVelocityDecreaseTime))) {
            totalMaxVelocityDecreaseTime = decay->CurrentValue();
        }
        float maxVelocity = 0.0f;
        if (UpgradeInfo* info = upgrades->GetUpgradeInfo(UpgradeType::MaxVelocity)) maxVelocity = info->CurrentValue();
        float multiplier = 1.0f;
        BitManager* bits = BitManager::InstanceIfExist();
        if (bits && bits->IsBoosterAvailable(BitBoosterType::Velocity)) {
            multiplier = bits->GetBoosterMultiplier(BitBoosterType::Velocity);
        }
        // Flight goes towards negative x, so the limit is forced negative: a velocity of 40 with a
        // multiplier of 1.5 becomes -60.
        targetMaxXVelocity = -std::abs(maxVelocity * multiplier);
    }
    // Zero marks the drag speed as not yet taken; LaunchFrame fills it in on the way down.
    startDraggingVelocity = 0.0f;
    maxXVelocityToDrag = targetMaxXVelocity * xVelocityDraggingForCoefficient;
}

void FlyingCharacter::InitFlyingCharacter(bool isCharacterFlipped) {
    currentRumblehornAbilityActiveTime = 0.0f;
    trailsHelper.CreateTrails();
    SetIsFlipped(isCharacterFlipped);
    SetFiery(false);
    SetCurrentFlyingCharacterState(FlyingCharacterState::BeforeJumpDown);
    SetCurrentFlyingCharacterSkinType(FlyingCharacterSkinType::Default);
    MakeShadow();
    // The shadow object stays inactive until EnterState activates it for JumpDown.
    if (engine::GameObject* s = shadow.get()) s->SetActive(false);
    DestroyEgg();
    deathType = FlyingCharacterDeathType::None;
    isSwallowed = false;
    currentDeathSlidingOffset = deathSlidingOffset;
    currentDeathSwimmingOffset = deathSwimmingOffset;

    defaultRaycastLayerMask = engine::LayerMask::AllExcept({"FlyingCharacter", "FirstSingleCollision"});
    // Copies the collider's shape with its offset folded into the local position: local (0, 1) and
    // offset (0.2, 0.5) give (0.2, 1.5). The copies do not follow later changes to the collider.
    if (characterCollider) {
        const engine::Vector3 local = characterCollider->transform()->localPosition();
        const engine::Vector2 offset = characterCollider->offset();
        characterColliderPositionWithOffset = {local.x + offset.x, local.y + offset.y, local.z};
        characterColliderSize = characterCollider->size();
        characterColliderDirection = characterCollider->direction();
    }
    ReleaseSkeletonBubbles();
    currentDeathSlidingFartMaxCount = 0;
    ReadSpeedLimits();
}

// Asking for the current state does nothing, so its entry steps do not run again and no event is
// sent.
void FlyingCharacter::SetCurrentFlyingCharacterState(FlyingCharacterState state) {
    if (state == currentFlyingCharacterState) return;
    currentFlyingCharacterState = state;
    // Cleared first because some states, such as BeforeJumpDown and Finish, set no frame method
    // and must not go on running the previous one.
    currentFlyingCharacterStateUpdate = nullptr;

    using S = FlyingCharacterState;
    using D = FlyingCharacterDeathType;
    const bool hiddenByState = state == S::Swimming || state == S::DeathSwimming || state == S::DeathSwimmingSliding;
    // The death type is read during the switch, so a caller has to set it before changing the
    // state for the shadow to come out right.
    const bool hiddenByDeath = deathType == D::Eaten || deathType == D::StoneStick ||
                               deathType == D::IceHillStoneStick || deathType == D::FlagCastellan ||
                               deathType == D::AssStick || deathType == D::IceArcherStick;
    SetIsShadowVisible(!hiddenByState && !hiddenByDeath);
    CheckTrailsVisibility();
    SetIsAbilityAvailable(state == S::Flying || state == S::SpaceLaunch || state == currentAbilityFlyingCharacterState);
    if (state != S::Flying) SetIsAbilityTrailActive(false);
    EnterState(state);
    SetIsDeathSlidingEffectActive(currentFlyingCharacterState == S::DeathSliding);
    // Listeners are told last, when the frame method, animation and effects of the new state are
    // in place.
    OnFlyingCharacterStateChanged()(this, state);
}

void FlyingCharacter::SetIsFlipped(bool value) {
    isFlipped = value;
    engine::SkeletonAnimation* skeleton = characterAnimation.get();
    // Initialize has to succeed before the skeleton is used; otherwise only the flag changes.
    if (skeleton && skeleton->Initialize() && skeleton->skeleton()) skeleton->skeleton()->SetFlipX(value);
}

// Plays the first animation once and queues the second behind it as a loop.
void FlyingCharacter::PlayPair(FlyingCharacterAnimationType first, FlyingCharacterAnimationType then) {
    FlyingCharacterAnimationCache* cache = characterAnimationCache.get();
    if (!cache) return;
    cache->SetAnimation(first, false);
    cache->AddAnimation(then, true, 0.0f);
}

// Compares names, not pointers. A null animation or an empty current name counts as no match, so
// callers may pass a cached animation that was not found.
bool FlyingCharacter::IsCurrentAnimation(const engine::Animation* animation) const {
    const FlyingCharacterAnimationCache* cache = characterAnimationCache.get();
    if (!cache || !animation) return false;
    const std::string current = cache->CurrentAnimationName();
    return !current.empty() && animation->name() == current;
}

// Does the one-time work of a state and chooses its frame method. Call it through
// SetCurrentFlyingCharacterState, which clears the previous method and updates shadow, trails and
// ability first.
void FlyingCharacter::EnterState(FlyingCharacterState state) {
    using S = FlyingCharacterState;
    using A = FlyingCharacterAnimationType;
    engine::Transform* t = transform();
    // Without a cache there is nothing to animate, and no draw for a pick.
    FlyingCharacterAnimationCache* cache = characterAnimationCache.get();
    switch (state) {
        case S::BeforeJumpDown:
            if (cache) {
                cache->SetAnimation(A::Idle, true);
                cache->UpdateCharacterAnimation();
            }
            groundCollisionXPositions.clear();
            break;
        case S::JumpDown:
            currentFlyingCharacterStateUpdate = &FlyingCharacter::JumpFrame;
            if (cache) cache->SetAnimation(engine::Random::value() <= 0.5f ? A::Jump : A::Diving, true);
            if (engine::GameObject* s = shadow.get()) s->SetActive(true);
            PlaySound("penguin_jump");
            ReleaseUpgradeEffects();
            break;
        case S::Flying:
            currentFlyingCharacterStateUpdate = &FlyingCharacter::FlyingFrame;
            if (currentAbility) currentAbility->InitializeAbility();
            // The flag passed to the cache is true when the upward speed is above the threshold,
            // so flyingVelocity must be set before this state is entered.
            if (cache) cache->PlayRandomFlyAnimation(false, flyingVelocity.y > minYVelocityForSpecialAnimation);
            currentDeathSlidingFartMaxCount = 0;
            break;
        case S::SpaceLaunch:
            currentFlyingCharacterStateUpdate = &FlyingCharacter::LaunchFrame;
            if (currentAbility) currentAbility->InitializeAbility();
            if (cache) cache->PlayRandomFlyAnimation(false, flyingVelocity.y > minYVelocityForSpecialAnimation);
            currentDeathSlidingFartMaxCount = 0;
            break;
        case S::Swimming:
            currentFlyingCharacterStateUpdate = &FlyingCharacter::SwimmingFrame;
            if (cache) cache->SetAnimation(engine::Random::value() <= 0.5f ? A::Swimming : A::SwimmingFish, true);
            break;
        case S::Rolling:
            currentFlyingCharacterStateUpdate = &FlyingCharacter::RollingFrame;
            if (cache) cache->SetAnimation(A::SnowballDefault, true);
            t->SetLocalRotation(engine::Quaternion::identity());
            break;
        case S::DeathSliding: {
            currentFlyingCharacterStateUpdate = &FlyingCharacter::DeathSlidingFrame;
            t->SetLocalRotation(engine::Quaternion::identity());
            engine::Vector3 local = t->localPosition();
            // The penguin is put on height 0 before the slide's start position is recorded, so the
            // slide starts from the ground.
            local.y = 0.0f;
            t->SetLocalPosition(local);
            deathSlidingStartPosition = t->position();
            // A penguin without horizontal speed ends the slide at once.
            currentDeathSlidingDuration = flyingVelocity.x != 0.0f ? 0.0f : deathSlidingDuration;
            // A penguin already flying in one of these two poses keeps to the matching slide; the
            // others get one by a random draw.
            if (cache && (IsCurrentAnimation(cache->CachedFlyAssAnimation()) ||
                          IsCurrentAnimation(cache->CachedFlyAssSwayAnimation()))) {
                cache->SetAnimation(A::SlideAss, true);
            } else {
                // Four equal shares: a draw of 0.4 gives Slide followed by Dead, 0.6 gives Turning
                // and 0.9 gives Wipe followed by WipeIdle. The last two have no sound here.
                const float r = engine::Random::value();
                if (r <= 0.25f) {
                    PlayPair(A::SlideSit, A::DeadSit);
                    PlaySound("penguin_slide_sit");
                } else if (r <= 0.5f) {
                    PlayPair(A::Slide, A::Dead);
                    PlaySound("penguin_slide");
                } else if (r <= 0.75f) {
                    if (cache) cache->SetAnimation(A::Turning, true);
                } else {
                    PlayPair(A::Wipe, A::WipeIdle);
                }
            }
            StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
            if (statistics && statistics->IsVibrationAvailable())
                KXVibrationManager::PlayVibration(deathSlidingVibration);
            DisableAllTrails();
            break;
        }
        case S::DeathSwimmingSliding:
            currentFlyingCharacterStateUpdate = &FlyingCharacter::DeathSwimmingSlidingFrame;
            deathSwimmingStartPosition = t->position();
            currentDeathSwimmingDuration = 0.0f;
            DisableAllTrails();
            break;
        case S::DeathFalling:
            currentFlyingCharacterStateUpdate = &FlyingCharacter::DeathFallingFrame;
            break;
        // No frame method is set, so the state machine stops moving the penguin. Velocity,
        // rotation and collider are put to rest as well.
        case S::Finish:
            if (deathType == FlyingCharacterDeathType::Stick) {
                if (CameraController* camera = CameraController::InstanceIfExist()) {
                    camera->ApplyShakeWithDuration(stickShakeDuration, stickShakeRadius, CameraShakeConstraints::None);
                }
            }
            flyingVelocity = {};
            t->SetLocalRotation(engine::Quaternion::identity());
            if (characterCollider) characterCollider->SetEnabled(false);
            // The flag is set on entering AbilityRumblehorn, so the event is sent for a penguin
            // that finishes without having used it.
            if (!wasAbilityUsed) {
                if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist()) {
                    statistics->SendSimpleEvent("ability_not_activated", AnalyticsType::DefaultGame);
                }
            }
            DisableAllTrails();
            break;
        case S::DeathFlagFalling:
            currentFlyingCharacterStateUpdate = &FlyingCharacter::FlagDescentFrame;
            t->SetLocalRotation(engine::Quaternion::identity());
            DisableAllTrails();
            break;
        case S::AbilityRumblehorn:
            currentFlyingCharacterStateUpdate = &FlyingCharacter::AbilityFrame;
            wasAbilityUsed = true;
            break;
        default:
            break;
    }
}

// The state's frame method runs before the shadow, ability and egg, so these see the position and
// state it left behind. Predictions come last and use the velocity as it stands at the end of the
// frame.
void FlyingCharacter::UpdateFlyingCharacter(float deltaTime) {
    currentRumblehornAbilityActiveTime += deltaTime;
    // Counts down until the value drops below zero and then rests there.
    if (timeBeforeNextGroundCollision >= 0.0f) timeBeforeNextGroundCollision -= deltaTime;
    if (currentFlyingCharacterStateUpdate) (this->*currentFlyingCharacterStateUpdate)(deltaTime);
    if (ScaleCharacterHelper* helper = scaleCharacterHelper.get(); helper && helper->CanScale())
        helper->UpdateScale(transform(), deltaTime);
    UpdateShadow();
    if (currentAbility) currentAbility->UpdateAbility(deltaTime);
    if (EggCharacter* egg = currentEgg.get()) egg->UpdateEggCharacter(deltaTime);
    if (isNeedRecalculatePredictions) {
        // Cleared before the call, so a request made during the prediction would be kept for the
        // next frame.
        isNeedRecalculatePredictions = false;
        PredictFlyingPositions();
    }
}

// Returns the movement for dt and advances the vertical velocity as a side effect, so it must be
// called once per frame.
engine::Vector3 FlyingCharacter::FlightOffset(float dt, float gravity) {
    engine::Vector3 offset{flyingVelocity.x * dt, 0.0f, 0.0f};
    // While frozen the height does not change; the vertical velocity moves evenly from its start
    // to its finish value instead. Halfway from -10 to 20 it is 5. A total duration of zero goes
    // to the else branch, which avoids the division and lifts the freeze.
    if (isYMoveFreeze) {
        if (currentYVelocityChangeDuration < totalYVelocityChangeDuration) {
            currentYVelocityChangeDuration += dt;
            const float f = engine::Mathf::Clamp01(currentYVelocityChangeDuration / totalYVelocityChangeDuration);
            flyingVelocity.y = startYVelocity + f * (finishYVelocity - startYVelocity);
            if (f >= 1.0f) isYMoveFreeze = false;
        } else {
            isYMoveFreeze = false;
        }
    } else {
        // The offset needs the velocity from before this step, so it is worked out first. With dt
        // 0.1, velocity 10 and gravity -20 the penguin rises 0.9 and its velocity becomes 8.
        offset.y = gravity * dt * dt / 2.0f + flyingVelocity.y * dt;
        flyingVelocity.y += gravity * dt;
    }
    return offset;
}

// Turns the penguin along its velocity in the five states tested here. Rolling, DeathSliding,
// Finish and DeathFlagFalling reset the rotation on entry, and that must not be overwritten.
void FlyingCharacter::FaceMotion(engine::Vector2 v) {
    using S = FlyingCharacterState;
    const S s = currentFlyingCharacterState;
    if (s != S::Flying && s != S::Swimming && s != S::DeathFalling && s != S::SpaceLaunch &&
        s != S::AbilityRumblehorn) {
        return;
    }
    float angle = std::atan2(v.y, v.x) * engine::Mathf::Rad2Deg;
    // An unflipped penguin faces negative x: a velocity of (-10, 0) gives 180 degrees, and the
    // added 180 makes a full turn, so it stays upright.
    if (!isFlipped) angle += 180.0f;
    transform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, angle));
}

void FlyingCharacter::MoveBy(engine::Vector3 offset) { transform()->Translate(offset); }

void FlyingCharacter::FlyingFrame(float dt) {
    // Gravity is chosen from the velocity before FlightOffset changes it, so the frame that passes
    // the top still uses the upward value.
    const float g = flyingVelocity.y > 0.0f ? gravityAccelerationUpMoving : gravityAccelerationDownMoving;
    engine::Vector3 offset = FlightOffset(dt, g);
    FaceMotion(flyingVelocity);
    if (!isYMoveFreeze) PerformRaycast(offset, defaultRaycastLayerMask);
    // A hit found by the raycast may have changed the state, and then the rest of this movement is
    // dropped.
    if (currentFlyingCharacterState == FlyingCharacterState::Flying) MoveBy(offset);
    DecaySpeed(dt);
}

// Uses the cosmos gravity values and slows a fast penguin on its way down. During the hit tutorial
// it takes the normal gravity and skips the slowing.
void FlyingCharacter::LaunchFrame(float dt) {
    float g;
    if (IsHitTutorialActive()) {
        g = flyingVelocity.y > 0.0f ? gravityAccelerationUpMoving : gravityAccelerationDownMoving;
    } else {
        g = flyingVelocity.y > 0.0f ? gravityCosmosAccelerationUpMoving : gravityCosmosAccelerationDownMoving;
        const float y = transform()->localPosition().y;
        if (y <= heightToStartDragging && flyingVelocity.y < 0.0f) {
            // Remembers the horizontal speed at the first falling frame below the height, so the
            // blend has a fixed starting point.
            if (engine::Mathf::Approximately(startDraggingVelocity, 0.0f)) startDraggingVelocity = flyingVelocity.x;
            if (std::abs(startDraggingVelocity) > std::abs(maxXVelocityToDrag)) {
                // The speed depends on height, not time: from -80 with a limit of -30 and a start
                // height of 10, it is -55 at height 5 and reaches -30 at the ground. Speeds
                // already within the limit are left alone.
                flyingVelocity.x = engine::Mathf::Lerp(maxXVelocityToDrag, startDraggingVelocity,
                                                       engine::Mathf::InverseLerp(0.0f, heightToStartDragging, y));
            }
        }
    }
    engine::Vector3 offset = FlightOffset(dt, g);
    FaceMotion(flyingVelocity);
    PerformRaycast(offset, defaultRaycastLayerMask);
    if (currentFlyingCharacterState == FlyingCharacterState::SpaceLaunch) MoveBy(offset);
}

// Brings a speed beyond the maximum back to it over time. From -100 to -60 in 4 seconds, the speed
// after 1 second is -90. A decrease time of zero skips the division and sets the target at once.
void FlyingCharacter::DecaySpeed(float dt) {
    if (!isMaxVelocityCrossed) return;
    if (currentMaxVelocityTime < totalMaxVelocityDecreaseTime) {
        const float f = engine::Mathf::Clamp01(currentMaxVelocityTime / totalMaxVelocityDecreaseTime);
        flyingVelocity.x = startMaxXVelocity + f * (targetMaxXVelocity - startMaxXVelocity);
        currentMaxVelocityTime += dt;
    } else {
        isMaxVelocityCrossed = false;
        flyingVelocity.x = targetMaxXVelocity;
    }
}

void FlyingCharacter::Jump(engine::Vector3 finishPosition) {
    if (ParticleSystemHandler* hearts = heartsEffectHandler.get()) {
        hearts->Stop();
        hearts->Clear();
    }
    StopRainbowEffect();
    // The effects above are stopped even when the jump is refused.
    if (currentFlyingCharacterState != FlyingCharacterState::BeforeJumpDown) {
        CustomDebug::LogWarning("Flying character can't jump!");
        return;
    }
    jumpDownFinishPosition = finishPosition;
    const engine::Vector3 p = transform()->position();
    // The upward stage is prepared before the state changes, so the first JumpFrame and the state
    // listeners find it ready. The finish position waits for the downward stage.
    StartJumpStage(false, {p.x, p.y + jumpUpOffset, p.z});
    SetCurrentFlyingCharacterState(FlyingCharacterState::JumpDown);
}

void FlyingCharacter::StartJumpStage(bool isDown, engine::Vector3 end) {
    isJumpDown = isDown;
    currentJumpDuration = 0.0f;
    totalJumpDuration = isDown ? jumpDownDuration : jumpUpDuration;
    jumpCurve = isDown ? &jumpDownCurve : &jumpUpCurve;
    // Starts from the current position, so the downward stage joins on wherever the upward one
    // ended.
    jumpStartPosition = transform()->position();
    jumpPositionsDifference = end - jumpStartPosition;
    ReturnRainbowEffect();
}

void FlyingCharacter::JumpFrame(float dt) {
    // A stage without duration returns here, which also keeps the division below from meeting
    // zero.
    if (!(currentJumpDuration < totalJumpDuration)) return;
    currentJumpDuration += dt;
    const float t = engine::Mathf::Clamp01(currentJumpDuration / totalJumpDuration);
    const float p = jumpCurve && jumpCurve->length() > 0 ? jumpCurve->Evaluate(t) : t;
    // Measures from the actual position to the point on the curve, so small errors do not add up.
    // With start height 2, difference 4 and progress 0.5 the target is 4, and a penguin at 3.5
    // moves up 0.5.
    engine::Vector3 offset = jumpStartPosition + jumpPositionsDifference * p - transform()->position();
    PerformRaycast(offset, defaultRaycastLayerMask);
    if (currentFlyingCharacterState != FlyingCharacterState::JumpDown) return;
    MoveBy(offset);
    // After the down stage a stage of zero length holds the penguin at the hitting point.
    if (t >= 1.0f) StartJumpStage(true, jumpDownFinishPosition);
}

// Gives the height the given time ahead, within the current stage only; a time past its end is
// held at the end. At 0.2 of 1 second, looking 0.3 ahead without a curve, a stage from 6 down by 4
// gives 4.
float FlyingCharacter::CalculateYPositionInMomentOfFallingDown(float time) const {
    float t =
        totalJumpDuration <= 0.0f ? 1.0f : engine::Mathf::Clamp01((currentJumpDuration + time) / totalJumpDuration);
    if (jumpCurve && jumpCurve->length() > 0) t = jumpCurve->Evaluate(t);
    return (jumpStartPosition + jumpPositionsDifference * t).y;
}

// Accepts a kick only in JumpDown. Success moves on to SpaceLaunch, so a second kick during the
// same jump is refused.
bool FlyingCharacter::TryKick(engine::Vector2 kickVelocity, bool) {
    if (currentFlyingCharacterState != FlyingCharacterState::JumpDown) return false;
    // Has to be set before the state change, because entering SpaceLaunch picks the fly animation
    // from the vertical velocity.
    flyingVelocity = kickVelocity;
    StartCharacterScaling(ScalingType::Stretch, kickVelocity);
    // Speeds are negative, so the test means at least this fast: with a threshold of -50, a kick
    // of -60 sets the penguin on fire and one of -40 does not.
    SetFiery(flyingVelocity.x <= fieryFlyingCharacterMinSpeed);
    isNeedRecalculatePredictions = true;
    lastCollideXVelocity = flyingVelocity.x;
    SetCurrentFlyingCharacterState(FlyingCharacterState::SpaceLaunch);
    return true;
}

void FlyingCharacter::SetCharacterPositionAndFinishHim(engine::Vector3 finishPosition) {
    // Moved first, so the entry steps and listeners of Finish see the final position.
    transform()->SetPosition(finishPosition);
    SetCurrentFlyingCharacterState(FlyingCharacterState::Finish);
}

// A stand-in penguin without a cache has no intro to wait for.
bool FlyingCharacter::IsMainAnimationAvailable() const {
    FlyingCharacterAnimationCache* cache = characterAnimationCache.get();
    return !cache || cache->IsMainAnimationAvailable();
}
// Keeps the current animation if it is already one of the special ones, so the pose does not jump;
// otherwise it draws one at random. Without a cache or any names the result is empty.
std::string FlyingCharacter::SpecialDeadAnimationName() const {
    FlyingCharacterAnimationCache* cache = characterAnimationCache.get();
    if (!cache) return {};
    const std::vector<std::string>& names = cache->SpecialDeadAnimations();
    if (names.empty()) return {};
    std::string current = cache->CurrentAnimationName();
    for (const std::string& name : names) {
        if (name == current) return current;
    }
    return names[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(names.size())))];
}

std::string FlyingCharacter::SkinAnimationName() const {
    FlyingCharacterAnimationCache* cache = characterAnimationCache.get();
    return cache ? cache->SkinAnimationName() : std::string{};
}
