#include "flight/CameraController.h"

#include <algorithm>
#include <cmath>

#include "flight/BeatingCharacter.h"
#include "flight/FlyingCharacter.h"
#include "flight/GameManager.h"
#include "framework/Scheduler.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Camera2D.h"
#include "platform/camera/Screen.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(CameraController);

namespace {
engine::Camera* CourseCamera() {
    if (CameraController* controller = CameraController::InstanceIfExist()) {
        if (controller->mainCamera && controller->mainCamera->screenCamera())
            return controller->mainCamera->screenCamera();
        if (auto* camera = controller->GetComponent<engine::Camera>()) return camera;
    }
    return engine::Camera::main();
}
}  // namespace

engine::Vector3 CameraController::ScreenToWorldPoint(engine::Vector3 screenPoint) {
    engine::Camera* camera = CourseCamera();
    return camera ? camera->ScreenToWorldPoint(screenPoint) : screenPoint;
}

engine::Vector2 CameraController::ScreenSizeInWorld() {
    const engine::Vector3 low = ScreenToWorldPoint({0.0f, 0.0f, 0.0f});
    const engine::Vector3 high = ScreenToWorldPoint(
        {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()), 0.0f});
    return {high.x - low.x, high.y - low.y};
}

void CameraController::Awake() {
    SingletonBehaviour<CameraController>::Awake();
    screenWidth = static_cast<float>(engine::Screen::width());
    screenHeight = static_cast<float>(engine::Screen::height());
    if (!mainCamera) mainCamera = GetComponent<engine::Camera2D>();
    if (!mainCamera) {
        engine::Debug::LogError("CameraController: mainCamera is not set");
        return;
    }
    engine::Transform* own = transform();
    own->SetPosition(own->position() + engine::Vector3{0.0f, GroundOffset(), 0.0f});

    const float multiplier = GameManager::GameMultiplier();
    isFlyingZoomingAvailable = true;
    defaultMainCameraZoom = GameManager::DefaultCameraZoom() / multiplier * defaultZoomMultiplier;
    defaultMinMainCameraZoom = currentCameraControllerSettings->flyingMinCharacterVelocityZoom / multiplier;
    defaultMaxMainCameraZoom = currentCameraControllerSettings->flyingMaxCharacterVelocityZoom / multiplier;
    mainCamera->SetZoomFactor(defaultMainCameraZoom);
    mainCamera->UpdateCameraMatrix();
    defaultCameraPosition = own->position();
    minYPosition = maxYPosition = defaultCameraPosition.y;
    const CameraControllerSettings& s = *currentCameraControllerSettings;
    flyingCharacterLeftPosition = s.flyingCharacterRelativeLeftPosition * screenWidth;
    flyingCharacterRightPosition = s.flyingCharacterRelativeRightPosition * screenWidth;
    flyingCharacterBottomPosition = s.flyingCharacterRelativeBottomPosition * screenHeight;
    flyingCharacterTopPosition = s.flyingCharacterRelativeTopPosition * screenHeight;
    currentMaxCameraZoomChangePerFrame = MAX_CAMERA_ZOOM_CHANGE_PER_FRAME;
}

// How far the camera must rise for the world height it stands at to show
// groundHeight screen units above the bottom edge.
float CameraController::GroundOffset() const {
    const float height = groundHeight * GameManager::DefaultCameraZoom() / GameManager::GameMultiplier();
    const engine::Vector3 point = ScreenToWorldPoint({0.0f, height, 0.0f});
    return transform()->position().y - point.y;
}

float CameraController::ZoomFactor() const { return mainCamera ? mainCamera->zoomFactor() : 1.0f; }

void CameraController::SetZoomFactor(float zoom) {
    if (!mainCamera) return;
    mainCamera->SetZoomFactor(zoom);
    mainCamera->UpdateCameraMatrix();
    // The camera stood on world height 0 at creation: keep that line where it shows.
    const float b = GroundOffset();
    zoomingAdditionalOffset = {0.0f, b - defaultCameraPosition.y, 0.0f};
}

engine::Vector3 CameraController::CharacterScreenPoint(engine::Vector3 position) const {
    engine::Camera* camera = mainCamera ? mainCamera->screenCamera() : nullptr;
    return camera ? camera->WorldToScreenPoint(position) : position;
}

void CameraController::UpdateZoom(float deltaTime, engine::Vector3 position, engine::Vector3 velocity) {
    const CameraControllerSettings& s = *currentCameraControllerSettings;
    const float r = screenHeight > 0.0f ? CharacterScreenPoint(position).y / screenHeight : 0.0f;
    const float k = r > 0.0f ? s.flyingCharacterRelativeTopPosition / r : 1.0f;
    const float z = ZoomFactor();
    const float d = k * z - z;
    const float step = (d < 0.0f ? s.maxZoomUpPerSecond : s.maxZoomDownPerSecond) * deltaTime;
    // Upper bound wins should the data put the floor above the resting zoom.
    targetCameraZoom = std::min(std::max(z + std::clamp(d, -step, step), s.minZoomValue), defaultMainCameraZoom);
    if (velocity != lastCharacterVelocity) {
        lastCharacterVelocity = velocity;
        const float t = engine::Mathf::InverseLerp(s.flyingMinCharacterXVelocity, s.flyingMaxCharacterXVelocity,
                                                   std::fabs(velocity.x));
        currentCameraZoom = defaultMinMainCameraZoom +
                            s.flyingZoomCurve.Evaluate(t) * (defaultMaxMainCameraZoom - defaultMinMainCameraZoom);
    }
    const float m = std::min(currentCameraZoom, targetCameraZoom);
    if (m < z) {
        currentZoomDownDelay = s.delayBeforeZoomDown;
    } else if (currentZoomDownDelay > 0.0f) {
        currentZoomDownDelay -= deltaTime;
        return;
    }
    if (z != m) {
        const float limit = currentMaxCameraZoomChangePerFrame;
        SetZoomFactor(z + std::clamp(m - z, -limit, limit));
    }
}

engine::Vector3 CameraController::GetCharacterPositionInCamera(engine::Vector3 position) const {
    const engine::Vector3 s = CharacterScreenPoint(position);
    return {std::clamp(s.x, 0.0f, flyingCharacterLeftPosition),
            std::clamp(s.y, flyingCharacterBottomPosition, flyingCharacterTopPosition), 0.0f};
}

engine::Vector3 CameraController::UpdateFollowing(engine::Vector3 position) {
    engine::Transform* own = transform();
    const engine::Vector3 start = own->position();
    own->SetPosition(start - previousAdditionalOffset);
    engine::Vector3 s = CharacterScreenPoint(position);
    s.x = std::clamp(s.x, flyingCharacterLeftPosition, flyingCharacterRightPosition);
    s.y = std::clamp(s.y, flyingCharacterBottomPosition, flyingCharacterTopPosition);
    const engine::Vector3 delta = position - ScreenToWorldPoint({s.x, s.y, 0.0f});
    const float y = own->position().y + delta.y;
    float dy = delta.y;
    if (y > maxYPosition) dy -= y - maxYPosition;
    if (y < minYPosition) dy += minYPosition - y;
    const float limit = currentCameraControllerSettings->maxCameraYUpOffsetPerSecond;
    dy = std::copysign(std::min(std::fabs(dy), limit), dy);
    own->SetPosition(own->position() + engine::Vector3{delta.x, dy, 0.0f} + currentAdditionalOffset +
                     zoomingAdditionalOffset);
    previousAdditionalOffset = currentAdditionalOffset + zoomingAdditionalOffset;
    return own->position() - start;
}

void CameraController::SetCameraPosition(engine::Vector3 position) {
    if (!mainCamera) return;
    const int flags = static_cast<int>(currentShakeConstraints);
    const bool freezeX = flags & static_cast<int>(CameraShakeConstraints::FreezeX);
    const bool freezeY = flags & static_cast<int>(CameraShakeConstraints::FreezeY);
    mainCamera->transform()->SetLocalPosition(
        {freezeX ? 0.0f : position.x, freezeY ? 0.0f : position.y, CAMERA_Z_POSITION});
}

engine::Vector3 CameraController::UpdateCameraController(float deltaTime, engine::Vector3 characterPosition,
                                                         engine::Vector3 characterVelocity) {
    if (!mainCamera) return {};
    if (isShaking) {
        currentShakeDuration += deltaTime;
        SetCameraPosition(mainCamera->transform()->localPosition() - shakeOffset);
    }
    if (currentAdditionalOffsetChangeDuration < totalAdditionalOffsetChangeDuration) {
        currentAdditionalOffsetChangeDuration += deltaTime;
        float t = engine::Mathf::Clamp01(currentAdditionalOffsetChangeDuration / totalAdditionalOffsetChangeDuration);
        if (additionalOffsetChangeCurve) t = additionalOffsetChangeCurve->Evaluate(t);
        currentAdditionalOffset = startAdditionalOffset + targetAdditionalOffsetDifference * t;
    }
    if (isFlyingZoomingAvailable) UpdateZoom(deltaTime, characterPosition, characterVelocity);
    const engine::Vector3 move = UpdateFollowing(characterPosition);
    if (snowFullEffectParentTransform) {
        engine::Vector3 p = snowFullEffectParentTransform->position();
        snowFullEffectParentTransform->SetPosition({p.x, 0.0f, p.z});
    }
    if (isShaking) {
        if (currentShakeDuration >= totalShakeDuration) {
            isShaking = false;
            shakeOffset = {};
            currentShakeConstraints = CameraShakeConstraints::None;
            SetCameraPosition({0.0f, 0.0f, CAMERA_Z_POSITION});
        } else {
            const engine::Vector2 r = engine::Random::insideUnitCircle() * currentShakeRadius;
            shakeOffset = engine::Vector3{r.x, r.y, 0.0f} * engine::Time::timeScale();
            SetCameraPosition(mainCamera->transform()->localPosition() + shakeOffset);
        }
    }
    return {move.x, move.y, 0.0f};
}

void CameraController::ApplyShakeWithDuration(float duration, float radius, CameraShakeConstraints constraints) {
    totalShakeDuration = duration;
    currentShakeRadius = radius;
    currentShakeConstraints = constraints;
    currentShakeDuration = 0.0f;
    isShaking = true;
}

void CameraController::EnableSwimming(bool isEnabled) {
    if (isEnabled) {
        if (!isCameraSwimmingOffsetEnabled) minYPosition -= swimmingOffset;
    } else {
        minYPosition = defaultCameraPosition.y;
    }
    isCameraSwimmingOffsetEnabled = isEnabled;
}

void CameraController::ChangeAdditionalOffset(engine::Vector3 targetOffset, float duration,
                                              const engine::AnimationCurve* curve) {
    if (duration > 0.0f) {
        startAdditionalOffset = currentAdditionalOffset;
        targetAdditionalOffsetDifference = targetOffset - currentAdditionalOffset;
        currentAdditionalOffsetChangeDuration = 0.0f;
        totalAdditionalOffsetChangeDuration = duration;
        additionalOffsetChangeCurve = curve;
        return;
    }
    transform()->SetPosition(transform()->position() - previousAdditionalOffset);
    previousAdditionalOffset = {};
    currentAdditionalOffset = targetOffset;
    currentAdditionalOffsetChangeDuration = totalAdditionalOffsetChangeDuration = 0.0f;
}

void CameraController::ChangeCameraSettingsForCharacterState(FlyingCharacterState state) {
    if (state == FlyingCharacterState::SpaceLaunch) {
        currentCameraControllerSettings = &cosmosLaunchCameraControllerSettings;
        maxYPosition = std::numeric_limits<float>::max();
    } else if (state == FlyingCharacterState::Flying) {
        currentCameraControllerSettings = &rumblehornCameraControllerSettings;
        maxYPosition = defaultCameraPosition.y;
    }
}

void CameraController::ResetCameraSettings() {
    SetZoomFactor(defaultMainCameraZoom);
    ChangeAdditionalOffset({}, 0.0f, nullptr);
    transform()->SetPosition(defaultCameraPosition);
    isCameraSwimmingOffsetEnabled = false;
    minYPosition = maxYPosition = defaultCameraPosition.y;
    currentCameraControllerSettings = &rumblehornCameraControllerSettings;
}

void CameraController::OnEnable() {
    BeatingCharacter::OnIdealKick() += {this, &CameraController::BeatingCharacter_OnIdealKick};
    FlyingCharacter::OnFlyingCharacterStateChanged() +=
        {this, &CameraController::FlyingCharacter_OnFlyingCharacterStateChanged};
}

void CameraController::OnDisable() {
    BeatingCharacter::OnIdealKick() -= {this, &CameraController::BeatingCharacter_OnIdealKick};
    FlyingCharacter::OnFlyingCharacterStateChanged() -=
        {this, &CameraController::FlyingCharacter_OnFlyingCharacterStateChanged};
}

void CameraController::BeatingCharacter_OnIdealKick() {
    currentMaxCameraZoomChangePerFrame = RUMBLEHORN_MAX_CAMERA_ZOOM_CHANGE_PER_FRAME;
    engine::Ref<CameraController> self(this);
    Modules::General::Scheduler::Instance()->CallMethodWithDelay(
        this,
        [self] {
            if (CameraController* camera = self.get())
                camera->currentMaxCameraZoomChangePerFrame = MAX_CAMERA_ZOOM_CHANGE_PER_FRAME;
        },
        1.0f, false);
}

void CameraController::FlyingCharacter_OnFlyingCharacterStateChanged(FlyingCharacter*, FlyingCharacterState state) {
    ChangeCameraSettingsForCharacterState(state);
}
