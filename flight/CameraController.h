/*
 * Declares the single course camera. Each frame UpdateCameraController takes the frame time and
 * the character's position and velocity, and hands back the camera's movement. Zoom, following,
 * shake, timed offsets, finish zoom, sky effects and the screen fade keep separate groups of
 * private state between frames. Bounds and limits are read through one pointer to a settings
 * block, so changing camera mode means moving that pointer rather than copying values. Handlers
 * for kicks, restarts, level states, backgrounds and character states bring in changes from
 * outside the frame update.
 */
#pragma once
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "flight/CameraControllerSettings.h"
#include "flight/CameraShakeConstraints.h"
#include "flight/FlyingCharacterState.h"
#include "flight/LevelState.h"
#include "framework/SingletonBehaviour.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

class FlyingCharacter;
class ParticleSystemHandler;
// The fixed underlying type lets the enum be passed by value here without its enumerators; it has
// to match the one in the full definition.
enum class BackgroundType : int;
namespace engine {
class Camera2D;
class Component;
class SlicedSprite;
}  // namespace engine
namespace Modules::Legacy::Tweens {
class TweenColor;
}

// The course camera. What the course world and the screens use of it.
class CameraController : public SingletonBehaviour<CameraController> {
public:
    // World position of a screen point through the course camera.
    static engine::Vector3 ScreenToWorldPoint(engine::Vector3 screenPoint);
    // The visible screen's size in world units.
    static engine::Vector2 ScreenSizeInWorld();
    // The position's screen point held inside the penguin's screen area, z 0.
    engine::Vector3 GetCharacterPositionInCamera(engine::Vector3 position) const;

    // Not listed in Fields, so a visitor cannot change it; it starts as true and only code turns
    // it off.
    bool isFlyingZoomingAvailable = true;
    engine::Ref<engine::Transform> snowFullEffectParentTransform;

    void ApplyShakeWithDuration(float duration, float radius, CameraShakeConstraints constraints);
    // How far the camera moved this frame.
    engine::Vector3 UpdateCameraController(float deltaTime, engine::Vector3 characterPosition,
                                           engine::Vector3 characterVelocity);
    void EnableSwimming(bool isEnabled);
    void ResetCameraSettings();
    void ChangeCameraSettingsForCharacterState(FlyingCharacterState state);
    void ChangeAdditionalOffset(engine::Vector3 targetOffset, float duration, const engine::AnimationCurve* curve);

    float ZoomFactor() const;
    // Keeps the ground line where it was on the screen.
    void SetZoomFactor(float zoom);
    // The reference leads to the block in use at the time of the call. Fetch it again after a mode
    // change, because a kept reference still shows the earlier mode.
    const CameraControllerSettings& CurrentCameraControllerSettings() const { return *currentCameraControllerSettings; }
    float CurrentGroundHeight() const { return groundHeight; }
    float MinYPosition() const { return minYPosition; }
    float MaxYPosition() const { return maxYPosition; }
    bool IsFinishZoomingAvailable() const { return isFinishZoomingAvailable; }
    bool IsFlyingStateActivated() const { return isFlyingStateActivated; }
    float GradientFactor() const { return gradientFactor; }
    float DefaultMainCameraZoom() const { return defaultMainCameraZoom; }
    ParticleSystemHandler* StarsEffect() const;
    ParticleSystemHandler* MilkyWayEffect() const;
    ParticleSystemHandler* BackgroundChangeEffect() const;
    // Counted by sender: the screen stays faded while any sender holds it.
    void ChangeFade(bool isWhite, bool isFadeIn, float duration, engine::Component* changeFadeSender);
    bool IsFadeHeldBy(const engine::Component* sender) const {
        // Compares addresses only and never looks inside a sender, so a null sender is simply
        // looked up like the others.
        return std::find(changeFadeSenders.begin(), changeFadeSenders.end(), sender) != changeFadeSenders.end();
    }

    static constexpr float MAX_CAMERA_ZOOM_CHANGE_PER_FRAME = 0.001f;
    static constexpr float RUMBLEHORN_MAX_CAMERA_ZOOM_CHANGE_PER_FRAME = 0.002f;
    static constexpr float CAMERA_Z_POSITION = -500.0f;
    // Lies 0.6 below GRADIENT_FACTOR_TO_HIDE_STARS. The gap means a small wobble around one
    // threshold, say 0.19 to 0.21, does not reach the other.
    static constexpr float GRADIENT_FACTOR_TO_SHOW_STARS = 0.2f;
    static constexpr float GRADIENT_FACTOR_TO_HIDE_STARS = 0.8f;

    engine::Ref<engine::Camera2D> mainCamera;
    float groundHeight = 200.0f;
    float defaultZoomMultiplier = 1.0f;
    // Both mode blocks live inside the controller, so pointers to them stay valid exactly as long
    // as the controller does.
    CameraControllerSettings rumblehornCameraControllerSettings;
    CameraControllerSettings cosmosLaunchCameraControllerSettings;
    float swimmingOffset = 200.0f;
    float deadCharacterRelativeXPosition = 0.5f;
    float deadCharacterOffsetDuration = 1.0f;
    engine::AnimationCurve deadCharacterOffsetCurve;
    std::string backgroundChangeEffectName;
    engine::Ref<engine::Transform> starsEffectParentTransform;
    std::string starsEffectName;
    engine::Ref<Modules::Legacy::Tweens::TweenColor> starsEffectTweenColor;
    engine::Ref<engine::Transform> milkyWayEffectParentTransform;
    std::string milkyWayEffectName;
    engine::Ref<Modules::Legacy::Tweens::TweenColor> milkyWayEffectTweenColor;
    // Each begin value has to stay below its end value for the range to have a width; the defaults
    // span 2000 units centred on 0 on both axes.
    float beginXParallaxPosition = -1000.0f;
    float endXParallaxPosition = 1000.0f;
    float beginYParallaxPosition = -1000.0f;
    float endYParallaxPosition = 1000.0f;
    engine::Vector2 relativeSpeed;
    engine::Ref<Modules::Legacy::Tweens::TweenColor> fadeTweener;
    engine::Ref<engine::SlicedSprite> fadeSprite;
    engine::Color fadeColor = engine::Color::black();
    float fadeAlpha = 1.0f;
    // Starts at the lower of the two limits above. It is running state despite being public, and
    // Fields leaves it out.
    float currentMaxCameraZoomChangePerFrame = MAX_CAMERA_ZOOM_CHANGE_PER_FRAME;

    // Hands each tunable member to the visitor by reference with its name, so a visitor can read
    // or overwrite it in place. The strings are the only names a visitor sees, so renaming one
    // breaks data matched by that name. A new tunable has to be added here as well; running state
    // stays out.
    template <class V>
    void Fields(V& v) {
        v("mainCamera", mainCamera);
        v("groundHeight", groundHeight);
        v("defaultZoomMultiplier", defaultZoomMultiplier);
        v("rumblehornCameraControllerSettings", rumblehornCameraControllerSettings);
        v("cosmosLaunchCameraControllerSettings", cosmosLaunchCameraControllerSettings);
        v("swimmingOffset", swimmingOffset);
        v("deadCharacterRelativeXPosition", deadCharacterRelativeXPosition);
        v("deadCharacterOffsetDuration", deadCharacterOffsetDuration);
        v("deadCharacterOffsetCurve", deadCharacterOffsetCurve);
        v("snowFullEffectParentTransform", snowFullEffectParentTransform);
        v("backgroundChangeEffectName", backgroundChangeEffectName);
        v("starsEffectParentTransform", starsEffectParentTransform);
        v("starsEffectName", starsEffectName);
        v("starsEffectTweenColor", starsEffectTweenColor);
        v("milkyWayEffectParentTransform", milkyWayEffectParentTransform);
        v("milkyWayEffectName", milkyWayEffectName);
        v("milkyWayEffectTweenColor", milkyWayEffectTweenColor);
        v("beginXParallaxPosition", beginXParallaxPosition);
        v("endXParallaxPosition", endXParallaxPosition);
        v("beginYParallaxPosition", beginYParallaxPosition);
        v("endYParallaxPosition", endYParallaxPosition);
        v("relativeSpeed", relativeSpeed);
        v("fadeTweener", fadeTweener);
        v("fadeSprite", fadeSprite);
        v("fadeColor", fadeColor);
        v("fadeAlpha", fadeAlpha);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void BeatingCharacter_OnIdealKick();
    void GameManager_OnGameRestart();
    void Level_OnLevelStateChanged(LevelState state, engine::Vector3 position);
    void BackgroundManager_OnBackgroundChanged(BackgroundType type);
    void UpdateFinishZoom(float deltaTime);
    void UpdateSky(engine::Vector3 position, engine::Vector3 move);
    void ShowSpaceEffects();
    void HideSpaceEffects();
    void ResetSpaceTweens();
    void FlyingCharacter_OnFlyingCharacterStateChanged(FlyingCharacter* character, FlyingCharacterState state);
    float GroundOffset() const;
    void UpdateZoom(float deltaTime, engine::Vector3 position, engine::Vector3 velocity);
    // Takes no frame time, unlike UpdateZoom, so a limit on the movement made here works per call
    // and not per second.
    engine::Vector3 UpdateFollowing(engine::Vector3 position);
    void SetCameraPosition(engine::Vector3 position);
    engine::Vector3 CharacterScreenPoint(engine::Vector3 position) const;

    // Set at construction so that CurrentCameraControllerSettings can dereference it before Awake
    // has run. It owns nothing and must never become null, as the accessor does not check.
    const CameraControllerSettings* currentCameraControllerSettings = &rumblehornCameraControllerSettings;
    float defaultMainCameraZoom = 1.0f;
    float defaultMinMainCameraZoom = 0.0f;
    float defaultMaxMainCameraZoom = 0.0f;
    // The four sides start at 0, which is an area without width or height, so they mean nothing
    // until they have been worked out.
    float flyingCharacterLeftPosition = 0.0f;
    float flyingCharacterRightPosition = 0.0f;
    float flyingCharacterBottomPosition = 0.0f;
    float flyingCharacterTopPosition = 0.0f;
    engine::Vector3 defaultCameraPosition;
    float minYPosition = 0.0f;
    float maxYPosition = 0.0f;
    engine::Vector3 startAdditionalOffset;
    engine::Vector3 previousAdditionalOffset;
    engine::Vector3 currentAdditionalOffset;
    engine::Vector3 targetAdditionalOffsetDifference;
    float currentAdditionalOffsetChangeDuration = 0.0f;
    // Zero before the first change. Dividing by it then would give 0 / 0, a NaN that spreads
    // through every position it is added to.
    float totalAdditionalOffsetChangeDuration = 0.0f;
    // Not owned: the curve has to outlive the offset change that uses it. Null means no curve has
    // been given.
    const engine::AnimationCurve* additionalOffsetChangeCurve = nullptr;
    engine::Vector3 zoomingAdditionalOffset;
    float screenWidth = 0.0f;
    float screenHeight = 0.0f;
    bool isShaking = false;
    float currentShakeDuration = 0.0f;
    float totalShakeDuration = 0.0f;
    float currentShakeRadius = 0.0f;
    // Flags, so both axes frozen is 1 + 2 = 3. Test the single bits, since comparing with FreezeX
    // alone misses the combined value.
    CameraShakeConstraints currentShakeConstraints = CameraShakeConstraints::None;
    engine::Vector3 shakeOffset;
    float currentZoomDownDelay = 0.0f;
    float currentCameraZoom = 1.0f;
    // Equal to currentCameraZoom at the start, so no zoom movement is pending before the first
    // target is set.
    float targetCameraZoom = 1.0f;
    engine::Vector3 lastCharacterVelocity;
    bool isCameraSwimmingOffsetEnabled = false;
    float deadCharacterXPosition = 0.0f;
    bool isFlyingStateActivated = false;
    bool isFinishZoomingAvailable = false;
    float startFinishZooming = 0.0f;
    float targetFinishZooming = 0.0f;
    float currentFinishZoomingDuration = 0.0f;
    float totalFinishZoomingDuration = 0.0f;
    // Borrowed in the same way as additionalOffsetChangeCurve, and null until a finish zoom
    // supplies one.
    const engine::AnimationCurve* finishZoomingCurve = nullptr;
    LevelState currentLevelState{};
    float gradientFactor = 0.0f;
    engine::Vector3 previousFlyingCharacterPosition;
    // Raw addresses that keep no sender alive. A sender has to release its hold before it is
    // destroyed, or its entry goes on counting as a hold.
    std::vector<engine::Component*> changeFadeSenders;
    engine::Ref<ParticleSystemHandler> starsEffect;
    engine::Ref<ParticleSystemHandler> milkyWayEffect;
    engine::Ref<ParticleSystemHandler> backgroundChangeEffect;
};
