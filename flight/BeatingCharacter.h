/*
 * Holds the bear's tuning values and the calls that carry a swing from wind-up to launch. A run
 * needs settings first, from InitCharacter or SetCurrentBeatSettings; then BeatStart, Beat and
 * CalculateBeatVelocity follow in that order, with UpdateBeatingCharacter counting down the delay
 * between swings. Results leave in two ways: the velocity through a reference argument, and the
 * moments of the swing through static events shared by all bears. Effects and animations are
 * optional, and an absent cache or parent transform skips them without stopping the swing.
 */
#pragma once
#include <string>
#include <vector>

#include "flight/BeatingCharacterAnimationType.h"
#include "monetization/VibrationType.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

class BeatingCharacterAnimationCache;
class ParticleSystemHandler;
namespace engine {
class SkeletonAnimation;
}

// The bear: the swing at the penguin and the kick at the bat's hit frame.
class BeatingCharacter : public engine::Component {
public:
    // One record of the bear's swing data, drawn for each run.
    struct BeatAnimationSettings {
        // Four ascending heights: lowest hittable, low/medium, medium/high, highest hittable.
        std::vector<float> beatYOffsets;
        BeatingCharacterAnimationType beatStartAnimationType = BeatingCharacterAnimationType::None;
        BeatingCharacterAnimationType beatLowAnimationType = BeatingCharacterAnimationType::None;
        BeatingCharacterAnimationType beatMediumAnimationType = BeatingCharacterAnimationType::None;
        BeatingCharacterAnimationType beatUpAnimationType = BeatingCharacterAnimationType::None;
        // Also used when beatYOffsets has fewer than four entries, since no band can then be
        // chosen.
        BeatingCharacterAnimationType missAnimationType = BeatingCharacterAnimationType::None;
        // An empty effect name plays nothing, here and in the three below.
        std::string beatLowEffectName{};
        std::string beatMediumEffectName{};
        std::string beatUpEffectName{};
        std::string missEffectName{};

        // Pairs each member with a text name for a visitor. A new member has to be added here too,
        // or visitors will not see it.
        template <class V>
        void Fields(V& v) {
            v("beatYOffsets", beatYOffsets);
            v("beatStartAnimationType", beatStartAnimationType);
            v("beatLowAnimationType", beatLowAnimationType);
            v("beatMediumAnimationType", beatMediumAnimationType);
            v("beatUpAnimationType", beatUpAnimationType);
            v("missAnimationType", missAnimationType);
            v("beatLowEffectName", beatLowEffectName);
            v("beatMediumEffectName", beatMediumEffectName);
            v("beatUpEffectName", beatUpEffectName);
            v("missEffectName", missEffectName);
        }
    };

    // How far ahead the level predicts the penguin's height for the swing.
    static constexpr float DELAY_BEFORE_BEAT_ANIMATION_EVENT = 0.1f;

    // The bat's hit frame.
    static engine::Event<>& OnBeat();
    static engine::Event<>& OnShot();
    static engine::Event<>& OnWhack();
    // Raised when CalculateBeatVelocity confirms the hit, not when Beat judges the swing, so an
    // ideal swing that misses raises neither kick event.
    static engine::Event<>& OnIdealKick();
    static engine::Event<>& OnNotIdealKick();

    engine::Ref<engine::SkeletonAnimation> characterAnimation;
    // May be unset: animation calls then do nothing, but velocity and kick results still work.
    engine::Ref<BeatingCharacterAnimationCache> characterAnimationCache;
    engine::Ref<engine::Transform> tutorialTransform;
    engine::Ref<engine::Transform> upgradeParentTransform;
    engine::Ref<engine::Transform> batEffectParentTransform;
    // Needs at least one record for InitCharacter to draw from.
    std::vector<BeatAnimationSettings> beatAnimationSettings;
    // Launch angles in degrees for the lowest and highest hittable heights. Keep both at zero or
    // above, because a negative angle means a miss.
    float minBeatAngle = 10.0f;
    float maxBeatAngle = 80.0f;
    // Seconds during which further Beat calls are ignored after an accepted one; 0 means no wait.
    float delayBeforeNextKickAfterMissing = 0.0f;
    // The ideal window in degrees. With angles from 10 to 80, the defaults 40..45 cover heights
    // from about 43% to 50% of the hit range.
    float minIdealAngle = 40.0f;
    float maxIdealAngle = 45.0f;
    float idealKickMultiplier = 1.15f;
    float idealKickTimeScale = 0.3f;
    // Counted from Beat, while the finish delay is counted from CalculateBeatVelocity. Both are
    // meant as real seconds.
    float idealKickTimeScaleStartDelay = 0.1f;
    float idealKickTimeScaleFinishDelay = 0.6f;
    VibrationType kickVibration = VibrationType::None;
    VibrationType idealKickVibration = VibrationType::None;
    VibrationType whackVibration = VibrationType::None;
    float whackCameraShakeDuration = 0.0f;
    float whackCameraShakeRadius = 0.0f;
    // Distance past the camera's right edge at which the flying update hides the bear.
    float leftBorderXOffset = 0.0f;

    // Lists the tuning fields only; isIdealKick and the private run state are left out.
    template <class V>
    void Fields(V& v) {
        v("characterAnimation", characterAnimation);
        v("characterAnimationCache", characterAnimationCache);
        v("tutorialTransform", tutorialTransform);
        v("upgradeParentTransform", upgradeParentTransform);
        v("batEffectParentTransform", batEffectParentTransform);
        v("beatAnimationSettings", beatAnimationSettings);
        v("minBeatAngle", minBeatAngle);
        v("maxBeatAngle", maxBeatAngle);
        v("delayBeforeNextKickAfterMissing", delayBeforeNextKickAfterMissing);
        v("minIdealAngle", minIdealAngle);
        v("maxIdealAngle", maxIdealAngle);
        v("idealKickMultiplier", idealKickMultiplier);
        v("idealKickTimeScale", idealKickTimeScale);
        v("idealKickTimeScaleStartDelay", idealKickTimeScaleStartDelay);
        v("idealKickTimeScaleFinishDelay", idealKickTimeScaleFinishDelay);
        v("kickVibration", kickVibration);
        v("idealKickVibration", idealKickVibration);
        v("whackVibration", whackVibration);
        v("whackCameraShakeDuration", whackCameraShakeDuration);
        v("whackCameraShakeRadius", whackCameraShakeRadius);
        v("leftBorderXOffset", leftBorderXOffset);
    }

    // Set by each accepted Beat and kept until the next one, so it still describes the last swing
    // after the launch.
    bool isIdealKick = false;
    bool IsIdealKick() const { return isIdealKick; }

    void OnEnable() override;
    void OnDisable() override;

    void InitCharacter();
    // Own animation in place (false while an intro stand-in still shows).
    bool IsMainAnimationAvailable() const;
    engine::Vector3 TutorialPosition() const;
    // Plays the wind-up of the current settings, which must have been chosen beforehand.
    void BeatStart();
    void Beat(float flyingCharacterYPosition);
    // False when the swing misses the penguin.
    bool CalculateBeatVelocity(engine::Vector3 flyingCharacterPosition, engine::Vector2& velocity);
    void UpdateBeatingCharacter(float deltaTime, engine::Vector3 offset, float cameraRightX, bool isFlying);
    void WhackAMole(bool isFirstShot);
    void WhackAMoleAim(bool isFirstShot);
    void WhackToIdle();
    void ReactToCrap();
    // The joy pose and a rainbow effect, held until the next swing.
    void PlayUpgradeJoyAnimation();
    // Celebrates a bat picked in the bat popup when it was newly received.
    void ReceiveNewBit();
    // The upgrade-bought effects still showing.
    std::size_t UpgradeEffectsCount() const { return upgradeEffectHandlers.size(); }

    // Launch angle in degrees for a height, -1 outside the hit range.
    float BeatingAngleForYPosition(float yPosition) const;
    // Takes in the booster and the hit tutorial, so the answer for one height can change during
    // play.
    bool IsIdealKickWithYPosition(float yPosition) const;
    // Launch speed before the ideal-kick factors.
    float BeatForce() const;

    // Refers to the live settings, so its contents change with the next draw. Copy it to keep a
    // record.
    const BeatAnimationSettings& CurrentBeatSettings() const { return currentBeatSettings; }
    // Replaces the random draw, but only until InitCharacter next runs, which also happens when a
    // whack returns to idle.
    void SetCurrentBeatSettings(BeatAnimationSettings settings) { currentBeatSettings = std::move(settings); }

private:
    void PlayBeatAnimationForYOffset(float yOffset);
    void AnimationCache_OnBeat();
    void AnimationCache_OnShot();
    void AnimationCache_OnWhack();
    void AnimationCache_OnWhackIdle();
    void AnimationCache_OnJoy();
    void AnimationCache_OnStrike();
    void ScheduleTimeScale(float delay, float timeScale);
    void ScheduleIdealKickStart();
    void PlayAnimation(BeatingCharacterAnimationType type, bool isLooped);
    void ReleaseUpgradeEffects();
    float Offset(int index) const;

    // Empty until a record is chosen, and with no offsets every height counts as out of range.
    BeatAnimationSettings currentBeatSettings;
    // Time left before the next swing is accepted; zero or below means ready.
    float delayBeforeKickAvailable = 0.0f;
    // The cache whose events are connected now, empty while the bear is disabled. It serves as the
    // guard against subscribing twice.
    engine::Ref<BeatingCharacterAnimationCache> subscribedCache;
    engine::Ref<ParticleSystemHandler> upgradeEffectHandler;
    // Every upgrade effect waiting to go back to the pool, in the order created.
    std::vector<engine::Ref<ParticleSystemHandler>> upgradeEffectHandlers;
};
