#include "platform/sprites/Renderer.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/sprites/SortingLayer.h"

namespace engine {
namespace {

std::vector<Renderer*> g_renderers;
StaticReset reset_{"engine::Renderer registry", [] { g_renderers.clear(); }};

}  // namespace

std::string Renderer::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID_); }

void Renderer::SetSortingLayerName(std::string_view name) { sortingLayerID_ = SortingLayer::NameToID(name); }

const std::vector<Renderer*>& Renderer::allRenderers() { return g_renderers; }

void Renderer::CollectForCamera(const Camera& camera, std::vector<Renderer*>& out) {
    out.clear();
    for (Renderer* r : g_renderers) {
        if (LayerMask::Contains(camera.cullingMask, r->gameObject()->layer())) out.push_back(r);
    }
    const Vector3 eye = camera.transform()->position();
    const Vector3 forward = camera.transform()->forward();
    auto depthOf = [&](const Renderer* r) { return Vector3::Dot(r->transform()->position() - eye, forward); };
    std::stable_sort(out.begin(), out.end(), [&](const Renderer* a, const Renderer* b) {
        int la = SortingLayer::GetLayerValueFromID(a->sortingLayerID_);
        int lb = SortingLayer::GetLayerValueFromID(b->sortingLayerID_);
        if (la != lb) return la < lb;
        if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
        return depthOf(a) > depthOf(b);
    });
}

void Renderer::OnEnable() {
    g_renderers.push_back(this);
    OnRendererEnable();
}

void Renderer::OnDisable() {
    std::erase(g_renderers, this);
    OnRendererDisable();
}

Bounds Renderer::WorldBoundsOf(const Vector3* local, int count) const {
    const Transform* t = transform();
    Bounds b(t->TransformPoint(local[0]), Vector3::zero());
    for (int i = 1; i < count; ++i) b.Encapsulate(t->TransformPoint(local[i]));
    return b;
}

}  // namespace engine
