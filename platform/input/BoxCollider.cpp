#include "platform/input/BoxCollider.h"

#include <algorithm>

#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace engine {
namespace {

std::vector<BoxCollider*> g_colliders;
StaticReset reset_{"engine::BoxCollider registry", [] { g_colliders.clear(); }};

}  // namespace

std::optional<float> BoxCollider::Raycast(const Ray& ray, float maxDistance) const {
    // In the box's own space the ray keeps its parameter, so distances stay
    // world distances for a unit direction.
    const Transform* t = transform();
    const Vector3 o = t->InverseTransformPoint(ray.origin);
    const Vector3 d = t->InverseTransformVector(ray.direction);
    // A box scaled to nothing (a control shrunk away) covers no point: its
    // inverse maps every point onto its centre.
    const Vector3 extent = bounds().size();
    if (extent.x < 1e-6f || extent.y < 1e-6f) return std::nullopt;
    const Vector3 half = Vector3{Mathf::Abs(size.x), Mathf::Abs(size.y), Mathf::Abs(size.z)} * 0.5f;
    const float lo[3] = {center.x - half.x, center.y - half.y, center.z - half.z};
    const float hi[3] = {center.x + half.x, center.y + half.y, center.z + half.z};
    const float os[3] = {o.x, o.y, o.z};
    const float ds[3] = {d.x, d.y, d.z};
    float tmin = 0.0f, tmax = maxDistance;
    for (int i = 0; i < 3; ++i) {
        if (Mathf::Abs(ds[i]) < 1e-12f) {
            if (os[i] < lo[i] || os[i] > hi[i]) return std::nullopt;
            continue;
        }
        float t1 = (lo[i] - os[i]) / ds[i], t2 = (hi[i] - os[i]) / ds[i];
        if (t1 > t2) std::swap(t1, t2);
        tmin = Mathf::Max(tmin, t1);
        tmax = Mathf::Min(tmax, t2);
        if (tmin > tmax) return std::nullopt;
    }
    return tmin;
}

Bounds BoxCollider::bounds() const {
    const Transform* t = transform();
    const Vector3 h = size * 0.5f;
    Bounds b(t->TransformPoint(center - h), Vector3::zero());
    for (int i = 1; i < 8; ++i) {
        Vector3 corner{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
        b.Encapsulate(t->TransformPoint(center + corner));
    }
    return b;
}

const std::vector<BoxCollider*>& BoxCollider::allColliders() { return g_colliders; }

void BoxCollider::OnEnable() { g_colliders.push_back(this); }
void BoxCollider::OnDisable() { std::erase(g_colliders, this); }

}  // namespace engine
