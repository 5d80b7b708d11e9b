#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

// A ray in world space; direction has unit length.
struct Ray {
    Vector3 origin;
    Vector3 direction;
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The engine camera. It looks along its transform's forward (+z unrotated);
// screen points are pixels from the bottom-left of the screen with z the
// distance in front of the camera. Orthographic by default: the view is
// 2 x orthographicSize world units high.
class Camera : public Component {
public:
    bool orthographic = true;
    float orthographicSize = 540.0f;
    float fieldOfView = 60.0f;  // vertical, degrees; perspective only
    float nearClipPlane = 0.3f;
    float farClipPlane = 2000.0f;
    float depth = 0.0f;  // higher draws later, on top
    std::int32_t cullingMask = LayerMask::Everything;
    Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    Rect rect{0, 0, 1, 1};  // viewport, in fractions of the screen

    template <class V>
    void Fields(V& v) {
        v("orthographic", orthographic);
        v("orthographicSize", orthographicSize);
        v("fieldOfView", fieldOfView);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("depth", depth);
        v("cullingMask", cullingMask);
        v("backgroundColor", backgroundColor);
        v("rect", rect);
    }

    // The viewport in screen pixels.
    Rect pixelRect() const;
    float aspect() const;

    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // The ray from the near plane through a screen point.
    Ray ScreenPointToRay(Vector3 screen) const;

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    // Enabled cameras on active objects, by depth, then by when they were
    // enabled: the order a back end draws them in.
    static const std::vector<Camera*>& allCameras();

    void OnEnable() override;
    void OnDisable() override;

private:
    // Half the view's height and width at a distance in front of the camera.
    Vector2 HalfExtentsAt(float distance) const;
};

}  // namespace engine
