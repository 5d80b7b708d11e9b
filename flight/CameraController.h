#pragma once
#include <limits>

#include "flight/CameraControllerSettings.h"
#include "flight/CameraShakeConstraints.h"
#include "flight/FlyingCharacterState.h"
#include "framework/SingletonBehaviour.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

class FlyingCharacter;
namespace engine {
class Camera2D;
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

    bool isFlyingZoomingAvailable = true;
    engine::Transform* snowFullEffectParentTransform = nullptr;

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
    const CameraControllerSettings& CurrentCameraControllerSettings() const { return *currentCameraControllerSettings; }
    float CurrentGroundHeight() const { return groundHeight; }
    float MinYPosition() const { return minYPosition; }
    float MaxYPosition() const { return maxYPosition; }

    static constexpr float MAX_CAMERA_ZOOM_CHANGE_PER_FRAME = 0.001f;
    static constexpr float RUMBLEHORN_MAX_CAMERA_ZOOM_CHANGE_PER_FRAME = 0.002f;
    static constexpr float CAMERA_Z_POSITION = -500.0f;

    engine::Camera2D* mainCamera = nullptr;
    float groundHeight = 200.0f;
    float defaultZoomMultiplier = 1.0f;
    CameraControllerSettings rumblehornCameraControllerSettings;
    CameraControllerSettings cosmosLaunchCameraControllerSettings;
    float swimmingOffset = 200.0f;
    float currentMaxCameraZoomChangePerFrame = MAX_CAMERA_ZOOM_CHANGE_PER_FRAME;

    // The course camera is the Camera2D on the controller's own object.
    template <class V>
    void Fields(V& v) {
        v("groundHeight", groundHeight);
        v("defaultZoomMultiplier", defaultZoomMultiplier);
        v("rumblehornCameraControllerSettings", rumblehornCameraControllerSettings);
        v("cosmosLaunchCameraControllerSettings", cosmosLaunchCameraControllerSettings);
        v("swimmingOffset", swimmingOffset);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void BeatingCharacter_OnIdealKick();
    void FlyingCharacter_OnFlyingCharacterStateChanged(FlyingCharacter* character, FlyingCharacterState state);
    float GroundOffset() const;
    void UpdateZoom(float deltaTime, engine::Vector3 position, engine::Vector3 velocity);
    engine::Vector3 UpdateFollowing(engine::Vector3 position);
    void SetCameraPosition(engine::Vector3 position);
    engine::Vector3 CharacterScreenPoint(engine::Vector3 position) const;

    const CameraControllerSettings* currentCameraControllerSettings = &rumblehornCameraControllerSettings;
    float defaultMainCameraZoom = 1.0f;
    float defaultMinMainCameraZoom = 0.0f;
    float defaultMaxMainCameraZoom = 0.0f;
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
    float totalAdditionalOffsetChangeDuration = 0.0f;
    const engine::AnimationCurve* additionalOffsetChangeCurve = nullptr;
    engine::Vector3 zoomingAdditionalOffset;
    float screenWidth = 0.0f;
    float screenHeight = 0.0f;
    bool isShaking = false;
    float currentShakeDuration = 0.0f;
    float totalShakeDuration = 0.0f;
    float currentShakeRadius = 0.0f;
    CameraShakeConstraints currentShakeConstraints = CameraShakeConstraints::None;
    engine::Vector3 shakeOffset;
    float currentZoomDownDelay = 0.0f;
    float currentCameraZoom = 1.0f;
    float targetCameraZoom = 1.0f;
    engine::Vector3 lastCharacterVelocity;
    bool isCameraSwimmingOffsetEnabled = false;
};
