#pragma once
#include "flight/CameraShakeConstraints.h"
#include "framework/SingletonBehaviour.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

// The course camera. What the course world and the screens use of it.
class CameraController : public SingletonBehaviour<CameraController> {
public:
    // World position of a screen point through the course camera.
    static engine::Vector3 ScreenToWorldPoint(engine::Vector3 screenPoint);
    // The visible screen's size in world units.
    static engine::Vector2 ScreenSizeInWorld();

    bool isFlyingZoomingAvailable = true;
    engine::Transform* snowFullEffectParentTransform = nullptr;

    void ApplyShakeWithDuration(float duration, float radius, CameraShakeConstraints constraints);
    // How far the camera moved this frame.
    engine::Vector3 UpdateCameraController(float deltaTime, engine::Vector3 characterPosition,
                                           engine::Vector3 characterVelocity);
    void EnableSwimming(bool isEnabled);
    void ResetCameraSettings();
};
