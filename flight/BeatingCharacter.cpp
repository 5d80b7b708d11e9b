/*
 * Runs the bear's swing and turns the penguin's height into a launch velocity. InitCharacter draws
 * one settings record, Beat judges the swing and starts its animation, sound and effect, and
 * CalculateBeatVelocity later works out the launch at the height it is given. The two share
 * isIdealKick, so Beat has to come first; the second call trusts that flag but checks the hit
 * range again. Animation events from the cache are passed on to static events that outside code
 * can follow without holding a bear. Slow motion for an ideal kick is started and ended through
 * delayed scheduler calls.
 */
#include "flight/BeatingCharacter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "flight/AudioManager.h"
#include "flight/BeatingCharacterAnimationCache.h"
#include "flight/CameraController.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "framework/Scheduler.h"
#include "monetization/KXVibrationManager.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/AnalyticsKeys.h"
#include "progression/BitManager.h"
#include "progression/MissionsManager.h"
#include "progression/StatisticsManager.h"
#include "progression/TutorialManager.h"
#include "progression/UpgradeInfo.h"
#include "progression/UpgradeManager.h"
#include "world/ParticleSystemManager.h"

ENGINE_REGISTER_COMPONENT(BeatingCharacter);

namespace {
// Grouped in one struct so that a single assignment resets all the events together.
struct Statics {
    engine::Event<> onBeat;
    engine::Event<> onShot;
    engine::Event<> onWhack;
    engine::Event<> onIdealKick;
    engine::Event<> onNotIdealKick;
};
// Both locals are built on the first call, so the events exist whenever they are first needed,
// whatever the start-up order. The reset assigns a fresh Statics into the same object, so
// references handed out earlier still point at live events, but their subscribers are gone.
Statics& statics() {
    static Statics s;
    static engine::StaticReset reset{"BeatingCharacter", [] { s = Statics{}; }};
    return s;
}

// Falls back to the neutral factor 1.0 without a manager or an available booster, so callers can
// multiply without checking.
float BoosterMultiplier(BitBoosterType type) {
    BitManager* bits = BitManager::InstanceIfExist();
    return bits && bits->IsBoosterAvailable(type) ? bits->GetBoosterMultiplier(type) : 1.0f;
}

// Needed where the fallback factor 1.0 would not be neutral, as in the widening of the ideal
// window: there a factor of 1.0 would still turn 40..45 into 37.5..47.5.
bool HasBooster(BitBoosterType type) {
    BitManager* bits = BitManager::InstanceIfExist();
    return bits && bits->IsBoosterAvailable(type);
}

void Vibrate(VibrationType type) {
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    if (statistics && statistics->IsVibrationAvailable()) KXVibrationManager::PlayVibration(type);
}

// Reports a running total, not a single kick: callers raise the stored count first and then pass
// it in. Without a statistics manager nothing is sent.
void SendKickEvent(const char* name, int count) {
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    if (!statistics) return;
    const StatisticsManager::EventParameters parameters = {{"count", static_cast<std::int64_t>(count)}};
    statistics->SendGameEvent(name, &parameters, false);
}
}  // namespace

engine::Event<>& BeatingCharacter::OnBeat() { return statics().onBeat; }
engine::Event<>& BeatingCharacter::OnShot() { return statics().onShot; }
engine::Event<>& BeatingCharacter::OnWhack() { return statics().onWhack; }
engine::Event<>& BeatingCharacter::OnIdealKick() { return statics().onIdealKick; }
engine::Event<>& BeatingCharacter::OnNotIdealKick() { return statics().onNotIdealKick; }

void BeatingCharacter::OnEnable() {
    BeatingCharacterAnimationCache* cache = characterAnimationCache.get();
    // The second test stops a repeated enable from subscribing twice, which would run each handler
    // twice per animation event.
    if (!cache || subscribedCache) return;
    cache->OnBeat += {this, &BeatingCharacter::AnimationCache_OnBeat};
    cache->OnShot += {this, &BeatingCharacter::AnimationCache_OnShot};
    cache->OnWhack += {this, &BeatingCharacter::AnimationCache_OnWhack};
    cache->OnWhackIdle += {this, &BeatingCharacter::AnimationCache_OnWhackIdle};
    cache->OnJoy += {this, &BeatingCharacter::AnimationCache_OnJoy};
    cache->OnStrike += {this, &BeatingCharacter::AnimationCache_OnStrike};
    // Remembers the cache that was really subscribed to, since the public characterAnimationCache
    // field may point elsewhere by the time of OnDisable.
    subscribedCache = cache;
}

// Undoes OnEnable on the remembered cache. The two lists must stay in step: a handler added there
// and not removed here would still be called on a disabled bear.
void BeatingCharacter::OnDisable() {
    if (BeatingCharacterAnimationCache* cache = subscribedCache.get()) {
        cache->OnBeat -= {this, &BeatingCharacter::AnimationCache_OnBeat};
        cache->OnShot -= {this, &BeatingCharacter::AnimationCache_OnShot};
        cache->OnWhack -= {this, &BeatingCharacter::AnimationCache_OnWhack};
        cache->OnWhackIdle -= {this, &BeatingCharacter::AnimationCache_OnWhackIdle};
        cache->OnJoy -= {this, &BeatingCharacter::AnimationCache_OnJoy};
        cache->OnStrike -= {this, &BeatingCharacter::AnimationCache_OnStrike};
    }
    // Done even if the cache is already gone, otherwise the next OnEnable would return early and
    // leave the bear deaf to its animation.
    subscribedCache.Reset();
}

void BeatingCharacter::AnimationCache_OnBeat() { OnBeat().Invoke(); }
void BeatingCharacter::AnimationCache_OnShot() { OnShot().Invoke(); }
// Subscribers hear of the whack first, then come the vibration and the camera shake, each skipped
// on its own if its manager is absent.
void BeatingCharacter::AnimationCache_OnWhack() {
    OnWhack().Invoke();
    Vibrate(whackVibration);
    if (CameraController* camera = CameraController::InstanceIfExist())
        camera->ApplyShakeWithDuration(whackCameraShakeDuration, whackCameraShakeRadius, CameraShakeConstraints::None);
}
// Going back to idle draws a new settings record as well, so the height bands and animations may
// differ for the next swing.
void BeatingCharacter::AnimationCache_OnWhackIdle() { InitCharacter(); }

void BeatingCharacter::AnimationCache_OnJoy() {
    engine::Transform* parent = batEffectParentTransform.get();
    ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist();
    if (!parent || !effects) return;
    // Placed at the parent's world position, with the parent still passed along. The strike effect
    // below uses a local zero offset from the bear instead.
    effects->PlaySystemOnce("FxBatUnlock", parent->position(), engine::Quaternion::identity(), parent,
                            TransformMode::World);
}

void BeatingCharacter::AnimationCache_OnStrike() {
    if (ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist()) {
        effects->PlaySystemOnce("FxBearStrikeHammer", {0.0f, 0.0f, 0.0f}, engine::Quaternion::identity(), transform(),
                                TransformMode::Local);
    }
}

// Picks a random record and starts the idle animations. With an empty list it logs an error and
// leaves the current settings as they were.
void BeatingCharacter::InitCharacter() {
    if (beatAnimationSettings.empty()) {
        engine::Debug::LogError("BeatingCharacter: beatAnimationSettings is empty");
        return;
    }
    // The index relies on Range leaving out its upper bound: with 3 records it must give 0, 1 or
    // 2.
    const int index = engine::Random::Range(0, static_cast<int>(beatAnimationSettings.size()));
    // A copy, so later edits to beatAnimationSettings do not affect the run in progress.
    currentBeatSettings = beatAnimationSettings[static_cast<std::size_t>(index)];
    if (BeatingCharacterAnimationCache* cache = characterAnimationCache.get()) cache->StartIdleAnimations();
}

// A stand-in bear without a cache has no intro to wait for.
bool BeatingCharacter::IsMainAnimationAvailable() const {
    BeatingCharacterAnimationCache* cache = characterAnimationCache.get();
    return !cache || cache->IsMainAnimationAvailable();
}

// Gives the world origin when no transform is set, which a caller cannot tell from a real position
// there.
engine::Vector3 BeatingCharacter::TutorialPosition() const {
    const engine::Transform* t = tutorialTransform.get();
    return t ? t->position() : engine::Vector3{};
}

void BeatingCharacter::BeatStart() {
    if (BeatingCharacterAnimationCache* cache = characterAnimationCache.get())
        cache->SetAnimation(currentBeatSettings.beatStartAnimationType, false);
}

// A missing entry reads as 0.0. A negative index becomes a huge unsigned value in the cast and so
// fails the same bounds test.
float BeatingCharacter::Offset(int index) const {
    const auto& o = currentBeatSettings.beatYOffsets;
    return static_cast<std::size_t>(index) < o.size() ? o[static_cast<std::size_t>(index)] : 0.0f;
}

float BeatingCharacter::BeatingAngleForYPosition(float yPosition) const {
    if (currentBeatSettings.beatYOffsets.size() < 4) return -1.0f;
    const float low = Offset(0);
    const float high = Offset(3);
    if (yPosition < low || yPosition > high) return -1.0f;
    // Equal ends would divide by zero, so they give t = 0 and the minimum angle.
    const float t = high > low ? std::clamp((yPosition - low) / (high - low), 0.0f, 1.0f) : 0.0f;
    return minBeatAngle + (maxBeatAngle - minBeatAngle) * t;
}

// Compares the launch angle, not the raw height, with the ideal window.
bool BeatingCharacter::IsIdealKickWithYPosition(float yPosition) const {
    float low = minIdealAngle;
    float high = maxIdealAngle;
    if (HasBooster(BitBoosterType::AmazingKick)) {
        // Half of the extra width goes to each side. With the window 40..45 and a multiplier of 2,
        // widen is 2 * 5 * 0.5 = 5 and the window becomes 35..50.
        const float widen = BoosterMultiplier(BitBoosterType::AmazingKick) * (maxIdealAngle - minIdealAngle) * 0.5f;
        low -= widen;
        high += widen;
    }
    const float angle = BeatingAngleForYPosition(yPosition);
    // During the hit tutorial the height is ignored: the tutorial stage alone decides, so even a
    // height outside the range can count as ideal.
    if (TutorialManager* tutorials = TutorialManager::InstanceIfExist(); tutorials && tutorials->IsHitTutorialActive())
        return tutorials->IsAmazingHitTutorialActive();
    // The test against zero keeps the miss value -1 out even if a large booster pushes low below
    // it.
    return angle >= 0.0f && low <= angle && angle <= high;
}

// The upgrade's value times the BitForce booster. Without an upgrade record the force is 0, and so
// is any velocity built from it.
float BeatingCharacter::BeatForce() const {
    UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
    UpgradeInfo* info = upgrades ? upgrades->GetUpgradeInfo(UpgradeType::BeatForce) : nullptr;
    const float value = info ? info->CurrentValue() : 0.0f;
    return value * BoosterMultiplier(BitBoosterType::BitForce);
}

void BeatingCharacter::ScheduleTimeScale(float delay, float timeScale) {
    // Scaled delay times the current scale: real seconds while the scale holds.
    Modules::General::Scheduler::Instance()->CallMethodWithDelay(
        this,
        [timeScale] {
            if (GameManager* shell = GameManager::InstanceIfExist()) shell->ChangeTimeScale(timeScale);
        },
        delay * engine::Time::timeScale(), false);
}

// Ignored while the previous swing's delay is running, and then isIdealKick keeps its old value.
// The flag must be set before the animation call, which reads it to choose the sounds.
void BeatingCharacter::Beat(float flyingCharacterYPosition) {
    if (delayBeforeKickAvailable > 0.0f) return;
    // Starts on every accepted swing, hit or miss, since the outcome is not known yet.
    delayBeforeKickAvailable = delayBeforeNextKickAfterMissing;
    isIdealKick = IsIdealKickWithYPosition(flyingCharacterYPosition);
    PlayBeatAnimationForYOffset(flyingCharacterYPosition);
    if (isIdealKick) ScheduleIdealKickStart();
}

// Starts from the miss animation, effect and sound and replaces them when the height falls in a
// band. Each upper bound belongs to the lower band: with offsets 1, 2, 3, 4, a height of 2 is low,
// 2.5 and 3 are medium, and 3.5 is up.
void BeatingCharacter::PlayBeatAnimationForYOffset(float yOffset) {
    // The upgrade effects are held only until a swing begins, so they go back to the pool before
    // anything new plays.
    ReleaseUpgradeEffects();
    const BeatAnimationSettings& s = currentBeatSettings;
    BitManager* bits = BitManager::InstanceIfExist();
    BitInfo* bit = bits ? bits->GetBitInfo(bits->CurrentBitType()) : nullptr;
    const std::string batSound = bit ? bit->audioName : std::string{};
    BeatingCharacterAnimationType type = s.missAnimationType;
    // Points into currentBeatSettings or its band strings, so those settings must not be replaced
    // before the effect has been played below.
    const std::string* effect = &s.missEffectName;
    std::string sound = "bear_miss";
    if (s.beatYOffsets.size() >= 4 && yOffset > Offset(0) && yOffset <= Offset(3)) {
        sound = batSound;
        if (yOffset <= Offset(1)) {
            type = s.beatLowAnimationType;
            effect = &s.beatLowEffectName;
        } else if (yOffset <= Offset(2)) {
            type = s.beatMediumAnimationType;
            effect = &s.beatMediumEffectName;
        } else {
            type = s.beatUpAnimationType;
            effect = &s.beatUpEffectName;
        }
    }
    AudioManager* audio = AudioManager::InstanceIfExist();
    // An ideal kick plays two sounds: the penguin's at once and the perfect hit in place of the
    // bat's own. It overrides the miss sound too, since the tutorial can call any height ideal.
    if (isIdealKick) {
        if (audio) audio->PlayAudioWithKey("penguin_amazing_kick");
        sound = "bear_hit_perfect";
    }
    if (BeatingCharacterAnimationCache* cache = characterAnimationCache.get()) cache->SetAnimation(type, false);
    if (!effect->empty()) {
        if (ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist()) {
            effects->PlaySystemOnce(*effect, {0.0f, 0.0f, 0.0f}, engine::Quaternion::identity(), transform(),
                                    TransformMode::Local);
        }
    }
    // The name is empty only when a band was hit and the current bat has no record or no audio
    // name; the general hit sound then stands in.
    if (audio) audio->PlayAudioWithKey(sound.empty() ? std::string_view("bear_hit") : std::string_view(sound));
}

// Works out the launch at the moment of the hit. On a miss it zeroes the velocity and returns
// false before any counter, mission or kick event is touched.
bool BeatingCharacter::CalculateBeatVelocity(engine::Vector3 flyingCharacterPosition, engine::Vector2& velocity) {
    const float angle = BeatingAngleForYPosition(flyingCharacterPosition.y);
    if (angle < 0.0f) {
        velocity = {0.0f, 0.0f};
        // An ideal swing that misses would otherwise leave the slow motion running.
        if (isIdealKick) ScheduleTimeScale(idealKickTimeScaleFinishDelay, 1.0f);
        return false;
    }
    const float radians = angle * 0.017453292f;
    const float force = BeatForce();
    // Negative x launches the penguin to the left. At 45 degrees and force 10 this is about
    // (-7.07, 7.07), and the default ideal multiplier 1.15 makes it about (-8.13, 8.13).
    velocity = {-std::cos(radians) * force, std::sin(radians) * force};

    LevelsManager* levels = LevelsManager::InstanceIfExist();
    Level* level = levels ? levels->CurrentLevel() : nullptr;
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    if (isIdealKick) {
        if (level) level->kickType = BitKickType::AMAZING;
        // Ends the slow motion that Beat scheduled. Both ways out of an ideal swing need this
        // call, or the game would stay slowed.
        ScheduleTimeScale(idealKickTimeScaleFinishDelay, 1.0f);
        velocity = velocity * idealKickMultiplier;
        // Comes on top of the BitForce booster already inside BeatForce, so with both active the
        // factors multiply.
        if (HasBooster(BitBoosterType::BitAmazingForce))
            velocity = velocity * BoosterMultiplier(BitBoosterType::BitAmazingForce);
        if (MissionsManager* missions = MissionsManager::InstanceIfExist())
            missions->AddMissionProgress(MissionType::Catapultator, 1.0f);
        if (statistics) {
            // Raised before it is read back, so the event below carries a total that includes this
            // kick.
            statistics->SetIdealKicksCount(statistics->IdealKicksCount() + 1);
            SendKickEvent(AnalyticsKeys::IDEAL_KICK, statistics->IdealKicksCount());
        }
        // Fired after the kick type and the counters are updated, so a subscriber that reads them
        // sees this kick.
        OnIdealKick().Invoke();
    } else {
        if (level) level->kickType = BitKickType::NORMAL;
        if (statistics) {
            statistics->SetNormalKicksCount(statistics->NormalKicksCount() + 1);
            SendKickEvent(AnalyticsKeys::NORMAL_KICK, statistics->NormalKicksCount());
        }
        OnNotIdealKick().Invoke();
    }
    Vibrate(isIdealKick ? idealKickVibration : kickVibration);
    return true;
}

// Shifts the bear along x only while the penguin flies, and counts down the swing delay in either
// case. The delay moves only when this is called.
void BeatingCharacter::UpdateBeatingCharacter(float deltaTime, engine::Vector3 offset, float cameraRightX,
                                              bool isFlying) {
    if (isFlying) {
        engine::Transform* own = transform();
        engine::Vector3 position = own->position();
        position.x += offset.x;
        own->SetPosition(position);
        // Hides the bear once it is far enough past the camera's right edge: with an offset of 2
        // and the edge at 10, from x = 12 on. Testing activeSelf avoids switching it off again on
        // later calls.
        if (position.x - cameraRightX >= leftBorderXOffset && gameObject()->activeSelf())
            gameObject()->SetActive(false);
    }
    // May end slightly below zero, which is harmless because Beat only tests for a positive value.
    if (delayBeforeKickAvailable > 0.0f) delayBeforeKickAvailable -= deltaTime;
}

// Slows the game and shows the splash together, a short while after the swing begins.
void BeatingCharacter::ScheduleIdealKickStart() {
    // Scaled delay times the current scale: real seconds while the scale holds.
    engine::Ref<BeatingCharacter> self(this);
    // Copied out so that the scale change does not need the bear. If the bear is gone when the
    // callback fires, time still slows and only the splash is left out.
    const float timeScale = idealKickTimeScale;
    Modules::General::Scheduler::Instance()->CallMethodWithDelay(
        this,
        [self, timeScale] {
            if (GameManager* shell = GameManager::InstanceIfExist()) shell->ChangeTimeScale(timeScale);
            BeatingCharacter* bear = self.get();
            ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist();
            if (bear && effects) {
                effects->PlaySystemOnce("FxScreenSplash", {0.0f, 0.0f, 0.0f}, engine::Quaternion::identity(),
                                        bear->transform(), TransformMode::Local);
            }
        },
        idealKickTimeScaleStartDelay * engine::Time::timeScale(), false);
}

void BeatingCharacter::PlayAnimation(BeatingCharacterAnimationType type, bool isLooped) {
    if (BeatingCharacterAnimationCache* cache = characterAnimationCache.get()) cache->SetAnimation(type, isLooped);
}

void BeatingCharacter::WhackAMole(bool isFirstShot) {
    PlayAnimation(isFirstShot ? BeatingCharacterAnimationType::BitFirstShot : BeatingCharacterAnimationType::BitShot,
                  false);
}

// On the first shot the current animation is left running; later ones play the aim pose.
void BeatingCharacter::WhackAMoleAim(bool isFirstShot) {
    if (!isFirstShot) PlayAnimation(BeatingCharacterAnimationType::BitAim, false);
}

void BeatingCharacter::WhackToIdle() { PlayAnimation(BeatingCharacterAnimationType::BitBackIdle, false); }

void BeatingCharacter::ReactToCrap() { PlayAnimation(BeatingCharacterAnimationType::CrapReaction, false); }

void BeatingCharacter::PlayUpgradeJoyAnimation() {
    BeatingCharacterAnimationCache* cache = characterAnimationCache.get();
    if (cache) {
        const engine::Animation* joy = cache->AnimationByType(BeatingCharacterAnimationType::UpgradeJoy);
        // Compares names so that a joy animation already playing is not restarted by a second
        // purchase. If the lookup finds none, SetAnimation is still called.
        if (!joy || joy->name() != cache->CurrentAnimationName())
            cache->SetAnimation(BeatingCharacterAnimationType::UpgradeJoy, false);
    }
    engine::Transform* parent = upgradeParentTransform.get();
    ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist();
    if (!parent || !effects) return;
    // Created and kept, unlike the play-once effects, because it has to last until
    // ReleaseUpgradeEffects. Each call adds another, so several purchases stack.
    ParticleSystemHandler* handler = effects->CreateSystem(
        "FxRainbowCollision", false, {0.0f, 0.0f, 0.0f}, engine::Quaternion::identity(), parent, TransformMode::Local);
    if (!handler) return;
    handler->Play(true);
    upgradeEffectHandler = handler;
    // The list holds every effect to be released; upgradeEffectHandler above tracks just the
    // newest.
    upgradeEffectHandlers.emplace_back(handler);
}

// Stops and clears each system before handing it back, so the pool does not get one that still
// shows particles. Emptying the list afterwards prevents a second return of the same handler.
void BeatingCharacter::ReleaseUpgradeEffects() {
    for (engine::Ref<ParticleSystemHandler>& held : upgradeEffectHandlers) {
        if (ParticleSystemHandler* handler = held.get()) {
            handler->Stop();
            handler->Clear();
            ParticleSystemPoolHelper::ReturnToPool(handler);
        }
    }
    upgradeEffectHandlers.clear();
    upgradeEffectHandler.Reset();
}

void BeatingCharacter::ReceiveNewBit() {
    BitManager* bits = BitManager::InstanceIfExist();
    if (!bits || !bits->IsNewBitReceived()) return;
    PlayAnimation(BeatingCharacterAnimationType::Joy, false);
    // Cleared once the joy animation has been asked for, so one new bat is celebrated a single
    // time.
    bits->SetIsNewBitReceived(false);
}
