/*
 * Ages and extends a trail once per frame: expired points go first, then the object's position is
 * added if it lies far enough from the last one left.
 */
#include "platform/particles/TrailRenderer.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace engine {

float TrailRenderer::WidthAt(float along) const { return Mathf::Lerp(startWidth, endWidth, along); }

void TrailRenderer::LateUpdate() {
    const float now = Time::time();
    auto alive = std::find_if(points_.begin(), points_.end(), [&](const TrailPoint& p) { return now - p.time < time; });
    // Points are stored oldest first, so everything before the first live one has expired.
    points_.erase(points_.begin(), alive);
    if (!emitting) return;
    Vector3 here = transform()->position();
    if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance) {
        points_.push_back({here, now});
    }
}

}  // namespace engine
