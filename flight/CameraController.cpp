#include "flight/CameraController.h"

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(CameraController);

namespace {
engine::Camera* CourseCamera() {
    if (CameraController* controller = CameraController::InstanceIfExist()) {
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

// The shake itself comes with the flight core's camera.
void CameraController::ApplyShakeWithDuration(float, float, CameraShakeConstraints) {}
engine::Vector3 CameraController::UpdateCameraController(float, engine::Vector3, engine::Vector3) { return {}; }
void CameraController::EnableSwimming(bool) {}
void CameraController::ResetCameraSettings() {}
