#pragma once
#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/sprites/SpriteAnchor.h"

namespace engine {

// The sprite kit's mask, engine side: a rectangle of `size` hung by its
// anchor at local depth z = `depth`, that hides whatever stands behind it
// (farther from the camera) where it covers. It draws nothing itself.
// Changes to size, anchor and depth take effect on Rebuild (creation
// rebuilds once). The GUI toolkit's UIMask wraps this one; it is named
// apart so both can be registered for templates.
//
// The drawing back end clips with the mask's screen box, which is exact for
// masks that are not turned.
class UIMaskBase : public Component {
public:
    Vector2 size{100, 100};
    SpriteAnchor anchor = SpriteAnchor::MiddleCenter;
    float depth = 0.0f;

    void Rebuild();
    // The rectangle of the last rebuild, in the object's space.
    Rect LocalRect() const { return rect_; }
    // Its corners in the world: lower-left, lower-right, upper-left, upper-right.
    std::array<Vector3, 4> WorldCorners() const;
    // The plane's centre in the world.
    Vector3 WorldCenter() const;

    // Masks enabled on active objects, in the order they were enabled.
    static const std::vector<UIMaskBase*>& activeMasks();

    template <class V>
    void Fields(V& v) {
        v("size", size);
        v("anchor", anchor);
        v("depth", depth);
    }

    void Awake() override { Rebuild(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    Rect rect_;
    float builtDepth_ = 0.0f;
};

}  // namespace engine
