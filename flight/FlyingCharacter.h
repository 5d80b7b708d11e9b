#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "flight/CollidableType.h"
#include "flight/CustomCollision2D.h"
#include "flight/FatalityType.h"
#include "flight/FlyingCharacterRumblehornAbility.h"
#include "flight/FlyingCharacterState.h"
#include "flight/FlyingCharacterTrails.h"
#include "flight/ScaleCharacterHelper.h"
#include "monetization/VibrationType.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Delegate.h"
#include "platform/core/Event.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Physics2D.h"
#include "progression/UpgradeType.h"
#include "world/ObstacleType.h"

class CollidableObject;
class EggCharacter;
class ParticleSystemHandler;
class FlyingCharacterAnimationCache;
class ObstacleGeneral;
enum class FlyingCharacterAnimationType : int;
namespace engine {
class Animation;
class SkeletonAnimation;
class BaseSprite;
}  // namespace engine

// The penguin. It moves by its own kinematics; the physics engine only finds
// its contacts, through capsule casts along each frame's offset.
class FlyingCharacter : public engine::Component {
public:
    static constexpr float MAX_OBSTACLE_HEIGHT = 300.0f;
    static constexpr float X_OFFSET_ON_FLAG_CASTELLAN = 0.0f;
    static constexpr float MIN_DELAY_BETWEEN_GROUND_COLLISION = 0.15f;
    static constexpr float COLLISION_INTERSECTION_DEPTH = 0.0f;
    static constexpr int MAX_RAYCAST_RESULTS_COUNT = 20;
    static constexpr float TIME_BETWEEN_PREDICTIONS = 0.1f;
    static constexpr float FACTOR_FOR_ENABLE_WATER_TRAIL = 0.15f;
    static constexpr float JUMP_FROM_FLAG_DURATION = 0.5f;
    // The archer's catch shows its result pose this long after the hit.
    static constexpr float ARCHER_RESULT_ANIMATION_DELAY = 0.1f;
    // Bounds the forecast of an arc whose gravity barely pulls.
    static constexpr int MAX_PREDICTED_POSITIONS = 600;

    using TrailType = FlyingCharacterTrailType;
    using TrailInfo = FlyingCharacterTrailInfo;
    using TrailsHelper = FlyingCharacterTrailsHelper;

    struct FlyingCharacterSkinInfo {
        FlyingCharacterSkinType skinType = FlyingCharacterSkinType::None;
        std::string skinName;

        template <class V>
        void Fields(V& v) {
            v("skinType", skinType);
            v("skinName", skinName);
        }
    };

    // Raised at the end of every state change of the penguin.
    static engine::Event<FlyingCharacter*, FlyingCharacterState>& OnFlyingCharacterStateChanged();
    // Raised after each resolved contact.
    static engine::Event<CollidableType, CollisionReactionType>& OnCollide();
    // Once per roll, when the snowball has come down to its rolling height.
    static engine::Event<FlyingCharacter*>& OnRollingFallingFinished();
    static engine::Event<>& OnWhackFinished();
    static engine::Event<>& OnCrapStart();

    // Editor data.
    engine::Ref<engine::CapsuleCollider2D> characterCollider;
    engine::Ref<engine::SkeletonAnimation> characterAnimation;
    engine::Ref<FlyingCharacterAnimationCache> characterAnimationCache;
    float jumpUpDuration = 0.3f;
    float jumpUpOffset = 50.0f;
    engine::AnimationCurve jumpUpCurve;
    float jumpDownDuration = 0.5f;
    engine::AnimationCurve jumpDownCurve;
    float minYVelocityForSpecialAnimation = 0.0f;
    float gravityAccelerationUpMoving = -1000.0f;
    float gravityAccelerationDownMoving = -1500.0f;
    float gravityCosmosAccelerationUpMoving = -500.0f;
    float gravityCosmosAccelerationDownMoving = -800.0f;
    float stickShakeDuration = 0.0f;
    float stickShakeRadius = 0.0f;
    float deathSlidingDuration = 1.0f;
    float fieryFlyingCharacterMinSpeed = -3000.0f;
    float heightToStartDragging = 5000.0f;
    float xVelocityDraggingForCoefficient = 1.2f;
    float rumblehornAbilityStopedTime = 2.0f;
    float xVelocityForDeath = 100.0f;
    float minStickAngle = 40.0f;
    engine::AnimationCurve deathSlidingCurve;
    engine::Vector3 deathSlidingOffset;
    VibrationType deathSlidingVibration = VibrationType::None;
    engine::AnimationCurve deathSwimmingCurve;
    float deathSwimmingDuration = 1.0f;
    engine::Vector3 deathSwimmingOffset;
    float xOffsetBeforeDescentFromFlagCastellan = 0.0f;
    engine::Ref<FlyingCharacterRumblehornAbility> rumblehornAbility;
    engine::Ref<ScaleCharacterHelper> scaleCharacterHelper;
    std::vector<CollidableType> interruptedAbilityObstacles;
    engine::Vector3 deathSlidingFartOffset;
    int deathSlidingFartMaxCount = 3;
    engine::Ref<engine::Transform> fartEffectTransform;
    engine::Ref<engine::Transform> upgradeParentTransform;
    engine::Ref<engine::Transform> rainbowParentTransform;
    engine::Ref<engine::Transform> heartsParentTransform;
    std::vector<engine::Ref<engine::Transform>> tearsParentTransforms;
    engine::Ref<engine::Transform> skeletonBubblesEffectTransform;
    std::string eggTemplate;
    engine::Ref<engine::Transform> eggInitTransform;
    std::vector<FlyingCharacterSkinInfo> flyingCharactersSkinsInfos;
    TrailsHelper trailsHelper;
    std::string shadowTemplate;
    engine::Vector3 shadowRotation;
    float minShadowScale = 0.0f;
    float minShadowAlpha = 0.0f;
    float minShadowHeight = 0.0f;
    float maxShadowScale = 1.0f;
    float maxShadowAlpha = 1.0f;
    float maxShadowHeight = 0.0f;
    float shadowYPosition = -10.0f;
    engine::Color snowShadowColor;

    // Run state.
    FlyingCharacterState currentFlyingCharacterState = FlyingCharacterState::None;
    FlyingCharacterDeathType deathType = FlyingCharacterDeathType::None;
    // Eaten by a killer whale, not by the piranhas of an ice hole.
    bool isSwallowed = false;
    FlyingCharacterSkinType currentFlyingCharacterSkinType = FlyingCharacterSkinType::None;
    engine::Vector2 flyingVelocity;
    // The flight forecast: a point every 0.1 s until the landing, z 0.
    std::vector<engine::Vector3> predictedCharacterPositions;
    float targetMaxXVelocity = 0.0f;
    float totalMaxVelocityDecreaseTime = 0.0f;
    float maxXVelocityToDrag = 0.0f;
    float startDraggingVelocity = 0.0f;
    float timeBeforeNextGroundCollision = -1.0f;
    float lastCollideXVelocity = 0.0f;
    bool isNeedRecalculatePredictions = true;
    bool isFlipped = false;
    bool isFlyingCharacterFiery = false;
    bool isAbilityAvailable = false;
    bool wasAbilityUsed = false;
    float currentRumblehornAbilityActiveTime = 0.0f;
    std::vector<float> groundCollisionXPositions;
    // Objects whose contact was performed and whose exit step is still due.
    std::vector<CollidableObject*> collisionAffectedCollidables;

    FlyingCharacterState CurrentFlyingCharacterState() const { return currentFlyingCharacterState; }
    void SetCurrentFlyingCharacterState(FlyingCharacterState state);
    engine::Vector2 FlyingVelocity() const { return flyingVelocity; }
    float TargetMaxXVelocity() const { return targetMaxXVelocity; }
    FlyingCharacterDeathType DeathType() const { return deathType; }
    // The piranhas' meal, which ends the run on their own timeline; a whale's
    // swallow is Eaten too but ends like any other finish.
    bool IsEatenByPiranhas() const { return deathType == FlyingCharacterDeathType::Eaten && !isSwallowed; }
    const std::vector<float>& GroundCollisionXPositions() const { return groundCollisionXPositions; }
    engine::Transform* CachedTransform() const { return transform(); }
    const std::vector<engine::Vector3>& PredictedCharacterPositions() const { return predictedCharacterPositions; }
    bool IsFlipped() const { return isFlipped; }
    // Mirrors the skeleton horizontally as well.
    void SetIsFlipped(bool value);
    bool IsFlyingCharacterFiery() const { return isFlyingCharacterFiery; }
    bool IsAbilityAvailable() const { return isAbilityAvailable; }
    // Clearing it stops the ability itself (not the penguin's dive steps).
    void SetIsAbilityAvailable(bool value);
    IFlyingCharacterAbility* FlyingCharacterAbility() const { return currentAbility; }
    FlyingCharacterSkinType CurrentFlyingCharacterSkinType() const { return currentFlyingCharacterSkinType; }
    void SetCurrentFlyingCharacterSkinType(FlyingCharacterSkinType type);
    EggCharacter* CurrentEgg() const;
    engine::GameObject* Shadow() const { return shadow.get(); }
    engine::Vector2 BeforeRumblehornAbilityVelocity() const { return beforeRumblehornAbilityVelocity; }
    engine::Vector2 RumblehornAdditionalVelocity() const { return rumblehornAdditionalVelocity; }
    int CurrentDeathSlidingFartCount() const { return currentDeathSlidingFartMaxCount; }

    // Trail switches.
    bool IsFireTrailActive() const { return trailsHelper.IsTrailActive(TrailType::Fire); }
    void SetIsFireTrailActive(bool value);
    bool IsAirTrailActive() const {
        return trailsHelper.IsTrailActive(TrailType::AirDefault) || trailsHelper.IsTrailActive(TrailType::AirSpeed);
    }
    void SetIsAirTrailActive(bool value);
    bool IsWaterTrailActive() const { return trailsHelper.IsTrailActive(TrailType::Water); }
    void SetIsWaterTrailActive(bool value);
    bool IsAbilityTrailActive() const { return trailsHelper.IsTrailActive(TrailType::Ability); }
    void SetIsAbilityTrailActive(bool value);
    bool IsSnowBallTrailActive() const { return trailsHelper.IsTrailActive(TrailType::SnowBall); }
    void SetIsSnowBallTrailActive(bool value);
    bool IsFlyStarTrailActive() const { return trailsHelper.IsTrailActive(TrailType::FireStar); }
    void SetIsFlyStarTrailActive(bool value);
    bool IsHeartTrailActive() const { return trailsHelper.IsTrailActive(TrailType::Hearts); }
    void SetIsHeartTrailActive(bool value);
    void DisableAllTrails() { trailsHelper.StopPlayCurrentActiveTrail(true); }
    void CheckTrailsVisibility();
    bool IsDeathSlidingEffectActive() const { return isDeathSlidingEffectActive; }
    // Every held effect back to its pool; the level calls it before it destroys the penguin.
    void ReleaseEffects();

    // The flight forecast.
    void PredictFlyingPositions();
    float CalculateXOffsetForDuration(float duration) const;
    void PlayUpgradeJoyAnimation();
    void StopAbility();
    void StartCharacterScaling(ScalingType scalingType, engine::Vector2 velocity);
    float DeathSwimmingDuration() const { return deathSwimmingDuration; }
    bool IsShadowVisible() const { return isShadowVisible; }
    void SetIsShadowVisible(bool value);

    void InitFlyingCharacter(bool isCharacterFlipped);
    void UpdateFlyingCharacter(float deltaTime);
    void Jump(engine::Vector3 finishPosition);
    // The penguin's height `time` seconds ahead on its current jump stage.
    float CalculateYPositionInMomentOfFallingDown(float time) const;
    bool TryKick(engine::Vector2 kickVelocity, bool isIdealKick);
    // Own animation in place (false while an intro stand-in still shows).
    bool IsMainAnimationAvailable() const;
    bool IsFartAvailable() const;
    void Fart();
    void StartAbility();
    void StopCommonAbility();
    // A whack of the bear after a missed kick: the finishing one, or the
    // reaction to the count-th whack.
    void WhackAMole(bool isImmediately, int count);
    // Back to the waiting pose after the whack sequence.
    void ReturnFlyingCharacter();
    std::string SpecialDeadAnimationName() const;
    std::string SkinAnimationName() const;

    // Whether the penguin died of (or was caught by) the contact with that kind.
    bool TryKillCharacter(ObstacleType killerType, engine::Vector3 collisionPoint);
    void StartDeathFalling(engine::Vector2 startVelocity, float gravityAcceleration,
                           FlyingCharacterDeathType deathType);
    void StartDeathFlagFalling(float downFlagCastellanYPosition, float duration, engine::Transform* parent);
    void StartRolling(float xVelocity, engine::Vector2 finishVelocity, int raycastMask, float fallingHeight,
                      float maxFallingVelocity, bool isFallingImmediately);
    void StartSwimming(float xVelocity, engine::Vector2 finishVelocity, float duration,
                       const engine::AnimationCurve& curve, float depth, bool canScale, ScalingType scalingType);
    void SetCharacterPositionAndFinishHim(engine::Vector3 position);
    bool IsFlyingCharacterWithRumblehornAbilityHitObstacle(ObstacleGeneral& obstacle) const;
    void IceHoleObstacle_OnFlyingCharacterReached();
    void IceHoleObstacle_OnFlyingCharacterKilled();

    // Casts the capsule along the offset, resolves the hits in order and cuts
    // the offset at the first blocking one.
    void PerformRaycast(engine::Vector3& characterOffset, int raycastLayerMask);

    template <class V>
    void Fields(V& v) {
        v("characterCollider", characterCollider);
        v("characterAnimation", characterAnimation);
        v("characterAnimationCache", characterAnimationCache);
        v("jumpUpDuration", jumpUpDuration);
        v("jumpUpOffset", jumpUpOffset);
        v("jumpUpCurve", jumpUpCurve);
        v("jumpDownDuration", jumpDownDuration);
        v("jumpDownCurve", jumpDownCurve);
        v("minYVelocityForSpecialAnimation", minYVelocityForSpecialAnimation);
        v("gravityAccelerationUpMoving", gravityAccelerationUpMoving);
        v("gravityAccelerationDownMoving", gravityAccelerationDownMoving);
        v("gravityCosmosAccelerationUpMoving", gravityCosmosAccelerationUpMoving);
        v("gravityCosmosAccelerationDownMoving", gravityCosmosAccelerationDownMoving);
        v("stickShakeDuration", stickShakeDuration);
        v("stickShakeRadius", stickShakeRadius);
        v("deathSlidingDuration", deathSlidingDuration);
        v("fieryFlyingCharacterMinSpeed", fieryFlyingCharacterMinSpeed);
        v("heightToStartDragging", heightToStartDragging);
        v("xVelocityDraggingForCoefficient", xVelocityDraggingForCoefficient);
        v("rumblehornAbilityStopedTime", rumblehornAbilityStopedTime);
        v("xVelocityForDeath", xVelocityForDeath);
        v("minStickAngle", minStickAngle);
        v("deathSlidingCurve", deathSlidingCurve);
        v("deathSlidingOffset", deathSlidingOffset);
        v("deathSlidingVibration", deathSlidingVibration);
        v("deathSwimmingCurve", deathSwimmingCurve);
        v("deathSwimmingDuration", deathSwimmingDuration);
        v("deathSwimmingOffset", deathSwimmingOffset);
        v("xOffsetBeforeDescentFromFlagCastellan", xOffsetBeforeDescentFromFlagCastellan);
        v("rumblehornAbility", rumblehornAbility);
        v("scaleCharacterHelper", scaleCharacterHelper);
        v("interruptedAbilityObstacles", interruptedAbilityObstacles);
        v("deathSlidingFartOffset", deathSlidingFartOffset);
        v("deathSlidingFartMaxCount", deathSlidingFartMaxCount);
        v("fartEffectTransform", fartEffectTransform);
        v("upgradeParentTransform", upgradeParentTransform);
        v("rainbowParentTransform", rainbowParentTransform);
        v("heartsParentTransform", heartsParentTransform);
        v("tearsParentTransforms", tearsParentTransforms);
        v("skeletonBubblesEffectTransform", skeletonBubblesEffectTransform);
        v("eggTemplate", eggTemplate);
        v("eggInitTransform", eggInitTransform);
        v("flyingCharactersSkinsInfos", flyingCharactersSkinsInfos);
        v("trailsHelper", trailsHelper);
        v("shadowTemplate", shadowTemplate);
        v("shadowRotation", shadowRotation);
        v("minShadowScale", minShadowScale);
        v("minShadowAlpha", minShadowAlpha);
        v("minShadowHeight", minShadowHeight);
        v("maxShadowScale", maxShadowScale);
        v("maxShadowAlpha", maxShadowAlpha);
        v("maxShadowHeight", maxShadowHeight);
        v("shadowYPosition", shadowYPosition);
        v("snowShadowColor", snowShadowColor);
        v("deathType", deathType);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    using StateUpdate = void (FlyingCharacter::*)(float);

    void ReadSpeedLimits();
    void UpgradeManager_OnUpgradeLeveledUp(UpgradeType type);
    void Cache_OnWhackAnimationEnd();
    void Cache_OnCrapStarted();
    void Cache_OnSkeletonAnimationEnd();
    void Cache_OnFarted();
    void Cache_OnFatalitySharkJump();
    void Cache_OnEggReady();
    void Cache_OnRainbowStarted();
    void Cache_OnRainbowEnded();
    void Cache_OnFlagStageMayMove();
    void Cache_OnSexyAnimationStateChanged(bool isActive);
    void Cache_OnFlyStarAnimationStateChanged(bool isActive);
    void Cache_OnHeartsStart();
    void Cache_OnTearsStart();
    void BeatingCharacter_OnIdealKick();
    void FatalityBase_OnFatalityStarted(FatalityType type);
    void Subscribe(bool on);
    void AbilityFrame(float deltaTime);
    void UpdateShadow();
    void MakeShadow();
    void SetIsDeathSlidingEffectActive(bool value);
    void ReturnRainbowEffect();
    void StopRainbowEffect();
    void ReleaseUpgradeEffects();
    void ReleaseSkeletonBubbles();
    void DestroyEgg();
    // Gravities of the frame the penguin is in now.
    void ForecastGravities(float& up, float& down) const;
    // A held effect made once at the local origin of the parent.
    static ParticleSystemHandler* MakeHeldEffect(std::string_view name, bool loop, engine::Transform* parent);
    static void ReturnHeldEffect(engine::Ref<ParticleSystemHandler>& handler);
    void EnterState(FlyingCharacterState state);
    engine::Vector3 FlightOffset(float deltaTime, float gravity);
    void FaceMotion(engine::Vector2 velocity);
    void MoveBy(engine::Vector3 offset);
    void DecaySpeed(float deltaTime);
    void StartJumpStage(bool isDown, engine::Vector3 end);
    void SetFiery(bool fiery);
    // The first once, then the second queued looped; nothing without a cache.
    void PlayPair(FlyingCharacterAnimationType first, FlyingCharacterAnimationType then);
    bool IsCurrentAnimation(const engine::Animation* animation) const;
    // StickStone, then StickStoneEgg, then StickStoneIdle looped.
    void PlayStoneStick();

    void JumpFrame(float deltaTime);
    void FlyingFrame(float deltaTime);
    void LaunchFrame(float deltaTime);
    void DeathFallingFrame(float deltaTime);
    void DeathSlidingFrame(float deltaTime);
    void SwimmingFrame(float deltaTime);
    void DeathSwimmingSlidingFrame(float deltaTime);
    void RollingFrame(float deltaTime);
    void FlagDescentFrame(float deltaTime);

    void Collide(const CustomCollision2D& collision, bool& isNextCollideAvailable, bool& isCollidePerformed);
    void ExitCollisions();
    void StartFlagStage(engine::Vector3 end, float duration, void (FlyingCharacter::*onArrived)());
    void OnFlagStageOneArrived();
    void OnFlagStageTwoArrived();

    StateUpdate currentFlyingCharacterStateUpdate = nullptr;

    // Jump.
    bool isJumpDown = false;
    engine::Vector3 jumpStartPosition;
    engine::Vector3 jumpPositionsDifference;
    float currentJumpDuration = 0.0f;
    float totalJumpDuration = 0.0f;
    const engine::AnimationCurve* jumpCurve = nullptr;
    engine::Vector3 jumpDownFinishPosition;

    // Vertical blend after a contact.
    bool isYMoveFreeze = false;
    float currentYVelocityChangeDuration = 0.0f;
    float totalYVelocityChangeDuration = 0.0f;
    float startYVelocity = 0.0f;
    float finishYVelocity = 0.0f;

    // Speed decay after a contact left the penguin above its top speed.
    bool isMaxVelocityCrossed = false;
    float currentMaxVelocityTime = 0.0f;
    float startMaxXVelocity = 0.0f;

    // Casts.
    std::array<engine::RaycastHit2D, MAX_RAYCAST_RESULTS_COUNT> raycastResults{};
    int defaultRaycastLayerMask = 0;
    engine::Vector3 characterColliderPositionWithOffset;
    engine::Vector2 characterColliderSize;
    engine::CapsuleDirection2D characterColliderDirection = engine::CapsuleDirection2D::Vertical;
    // Two lists swapped per cast so a warm frame allocates nothing.
    // Weak: a collider hit last frame may be destroyed (and its memory reused) by now.
    std::vector<engine::Ref<engine::Collider2D>> previousFrameCollisionsColliders;
    std::vector<engine::Ref<engine::Collider2D>> currentFrameCollisionsColliders;
    // Where a dive begun last frame would have landed on which obstacle, and
    // the penguin's height then: at a low frame rate the dive's landing steps
    // over a narrow obstacle between two frames, and the step is what counts.
    struct DiveLanding {
        const ObstacleGeneral* obstacle = nullptr;
        int frame = -1;
        float x = 0.0f;
        float y = 0.0f;
    };
    mutable DiveLanding lastDiveLanding;
    // The collider that stopped (or, held again, let through) the last cast's move.
    engine::Ref<engine::Collider2D> lastBlockingCollider;

    // Death slide.
    engine::Vector3 currentDeathSlidingOffset;
    engine::Vector3 deathSlidingStartPosition;
    float currentDeathSlidingDuration = 0.0f;

    // Swim.
    float swimmingXVelocity = 0.0f;
    engine::Vector2 swimmingFinishVelocity;
    float swimmingCurrentDuration = 0.0f;
    float swimmingTotalDuration = 0.0f;
    float swimmingDepth = 0.0f;
    engine::AnimationCurve swimmingCurve;
    engine::Vector2 swimmingLastPosition;
    bool canScaleAfterSwimming = false;
    ScalingType afterSwimmingScalingType = ScalingType::None;

    // Roll.
    float rollingXVelocity = 0.0f;
    engine::Vector2 rollingFinishVelocity;
    int rollingRaycastMask = 0;
    float rollingFallingHeight = 0.0f;
    float rollingFallingVelocity = 0.0f;
    bool isRollingFallingFinished = false;

    // Fall to death.
    engine::Vector2 deathFallingVelocity;
    float deathFallingGravityAcceleration = 0.0f;

    // Under-water slide.
    engine::Vector3 currentDeathSwimmingOffset;
    engine::Vector3 deathSwimmingStartPosition;
    float currentDeathSwimmingDuration = 0.0f;

    // Flag-pole descent stage.
    bool canDescentsFromFlag = false;
    bool isFlagStageMoving = false;
    engine::Vector3 endFlagPosition;
    float flagCastellanDescentDuration = 0.0f;
    void (FlyingCharacter::*descentsFromFlagEndCallback)() = nullptr;
    engine::Vector3 distanceBetweenCharacterAndFlagEndPosition;

    // Ability.
    IFlyingCharacterAbility* currentAbility = nullptr;
    engine::Ref<engine::Component> currentAbilityOwner;
    FlyingCharacterState currentAbilityFlyingCharacterState = FlyingCharacterState::AbilityRumblehorn;
    engine::Vector2 rumblehornAdditionalVelocity;
    engine::Vector2 beforeRumblehornAbilityVelocity;
    int currentDeathSlidingFartMaxCount = 0;

    // Effects held by the penguin.
    engine::Ref<ParticleSystemHandler> upgradeEffectHandler;
    std::vector<engine::Ref<ParticleSystemHandler>> upgradeEffectHandlers;
    engine::Ref<ParticleSystemHandler> rainbowEffectHandler;
    engine::Ref<ParticleSystemHandler> heartsEffectHandler;
    std::vector<engine::Ref<ParticleSystemHandler>> tearsEffectsHandlers;
    engine::Ref<ParticleSystemHandler> skeletonBubblesHandler;
    engine::Ref<ParticleSystemHandler> deathSlidingEffectHandler;
    bool isDeathSlidingEffectActive = false;
    engine::Ref<EggCharacter> currentEgg;

    // Shadow.
    engine::Ref<engine::GameObject> shadow;
    // The shadow's sprite, found once per shadow object (it is tinted every frame).
    engine::Ref<engine::BaseSprite> shadowSprite;
    const engine::GameObject* shadowSpriteOwner = nullptr;
    engine::Quaternion shadowWorldRotation;
    bool isShadowVisible = true;
    bool isForecastGravityLogged = false;

    bool isSubscribed = false;

    friend class FlyingCharacterTestAccess;
};
