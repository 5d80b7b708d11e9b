#pragma once
#include "platform/camera/Camera.h"
#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

namespace engine {

// The sprite kit's 2D camera over the engine camera on the same object
// (its screen camera). At zoom 1 it shows nativeResolution world units
// vertically (one unit a native pixel); a larger zoom shows less. A native
// resolution of zero means the screen's own size.
class Camera2D : public Component {
public:
    float zoomFactor() const { return zoomFactor_; }
    // Stores the zoom and refreshes the screen camera. Values at or below
    // zero are refused (they would turn the view inside out).
    void SetZoomFactor(float zoom);
    Vector2 nativeResolution() const;
    void SetNativeResolution(Vector2 resolution);

    // Recomputes the screen camera's projection from zoom, native resolution
    // and screen size; call after the screen changes size.
    void UpdateCameraMatrix();

    // The engine camera behind this one (added at creation when missing).
    Camera* screenCamera() const { return camera_.get(); }
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;

    template <class V>
    void Fields(V& v) {
        v("zoomFactor", zoomFactor_);
        v("nativeResolution", nativeResolution_);
    }

    void Awake() override;

private:
    float zoomFactor_ = 1.0f;
    Vector2 nativeResolution_;
    Ref<Camera> camera_;
};

}  // namespace engine
