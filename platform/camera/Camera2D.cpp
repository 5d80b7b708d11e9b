/*
 * Drives an orthographic Camera on the same object so that its view height is the native
 * resolution's height divided by the zoom, and forwards point conversions to it. Awake finds or
 * adds that camera, and the setters store their value before refreshing it. Until a camera is
 * bound, conversions return their input unchanged.
 */
#include "platform/camera/Camera2D.h"

#include "platform/camera/Screen.h"
#include "platform/core/GameObject.h"

namespace engine {

void Camera2D::Awake() {
    Camera* cam = GetComponent<Camera>();
    if (!cam) cam = gameObject()->AddComponent<Camera>();
    camera_ = cam;
    // Fields exposes the zoom without SetZoomFactor's check, and UpdateCameraMatrix divides by it.
    if (zoomFactor_ <= 0.0f) zoomFactor_ = 1.0f;
    UpdateCameraMatrix();
}

void Camera2D::SetZoomFactor(float zoom) {
    // Written as a negation so that NaN is refused too.
    if (!(zoom > 0.0f)) return;
    zoomFactor_ = zoom;
    UpdateCameraMatrix();
}

Vector2 Camera2D::nativeResolution() const {
    if (nativeResolution_.x > 0.0f && nativeResolution_.y > 0.0f) return nativeResolution_;
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void Camera2D::SetNativeResolution(Vector2 resolution) {
    nativeResolution_ = resolution;
    UpdateCameraMatrix();
}

void Camera2D::UpdateCameraMatrix() {
    // A parent's Awake runs before this object's: bind the camera on first need.
    if (!camera_) camera_ = GetComponent<Camera>();
    Camera* cam = camera_.get();
    if (!cam) return;
    cam->orthographic = true;
    // Native height 1080 at zoom 2 gives 270, a view 540 units high.
    cam->orthographicSize = nativeResolution().y * 0.5f / zoomFactor_;
}

Vector3 Camera2D::ScreenToWorldPoint(Vector3 screen) const {
    Camera* cam = camera_.get();
    return cam ? cam->ScreenToWorldPoint(screen) : screen;
}

Vector3 Camera2D::WorldToScreenPoint(Vector3 world) const {
    Camera* cam = camera_.get();
    return cam ? cam->WorldToScreenPoint(world) : world;
}

}  // namespace engine
