#pragma once
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace engine {

// A point the trail passed, in world space, with the scaled time it was laid.
struct TrailPoint {
    Vector3 position;
    float time = 0.0f;
};

// Leaves a fading line of points behind its object: after the frame's
// updates, while emitting, the object's world position is added when it is
// at least `minVertexDistance` from the last point, and points older than
// `time` seconds (scaled time) are dropped. Becoming active starts a fresh
// trail, so a reused effect does not draw a line from where it was before.
class TrailRenderer : public Component {
public:
    float time = 5.0f;  // seconds a point lives
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    Color startColor = Color::white();
    Color endColor = Color::white();
    int sortingLayerID = 0;
    int sortingOrder = 0;

    template <class V>
    void Fields(V& v) {
        v("time", time);
        v("startWidth", startWidth);
        v("endWidth", endWidth);
        v("minVertexDistance", minVertexDistance);
        v("emitting", emitting);
        v("startColor", startColor);
        v("endColor", endColor);
        v("sortingLayerID", sortingLayerID);
        v("sortingOrder", sortingOrder);
    }

    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int index) const { return points_.at(static_cast<std::size_t>(index)).position; }
    // Oldest first.
    std::span<const TrailPoint> points() const { return points_; }
    // Width along the trail, 0 at the head (the object), 1 at the tail.
    float WidthAt(float along) const;

    void OnEnable() override { Clear(); }
    void LateUpdate() override;

private:
    std::vector<TrailPoint> points_;
};

}  // namespace engine
