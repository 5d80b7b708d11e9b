#pragma once
#include <optional>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"

namespace engine {

// A box in its object's space that takes touches: GUI items and touch
// blockers are hit through it. Enabled boxes on active objects are listed
// for ray tests.
class BoxCollider : public Component {
public:
    Vector3 center;
    Vector3 size{1, 1, 1};

    // Distance along the ray to the box, when the ray meets it (a ray that
    // starts inside meets it at 0).
    std::optional<float> Raycast(const Ray& ray, float maxDistance) const;
    // The box's world-space axis-aligned bounds.
    Bounds bounds() const;

    static const std::vector<BoxCollider*>& allColliders();

    template <class V>
    void Fields(V& v) {
        v("center", center);
        v("size", size);
    }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
