#include "platform/sprites/Renderer.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/core/TransformPoints.h"
#include "platform/graphics/Material.h"
#include "platform/sprites/SortingGroup.h"
#include "platform/sprites/SortingLayer.h"

namespace engine {
namespace {

// A disabled renderer leaves a null in its slot (found by the index it keeps),
// so turning many off costs each O(1); the holes are closed, keeping the order
// of enabling, before the list is next read or once they are half of it.
std::vector<Renderer*> g_renderers;
std::size_t g_holes = 0;
StaticReset reset_{"engine::Renderer registry", [] {
                       g_renderers.clear();
                       g_holes = 0;
                   }};

}  // namespace

std::string Renderer::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID_); }

void Renderer::SetSortingLayerName(std::string_view name) { sortingLayerID_ = SortingLayer::NameToID(name); }

void Renderer::CloseHoles() {
    if (g_holes == 0) return;
    std::size_t kept = 0;
    for (Renderer* r : g_renderers) {
        if (!r) continue;
        r->registryIndex_ = kept;
        g_renderers[kept++] = r;
    }
    g_renderers.resize(kept);
    g_holes = 0;
}

const std::vector<Renderer*>& Renderer::allRenderers() {
    CloseHoles();
    return g_renderers;
}

int Renderer::RenderQueue() const {
    return sharedMaterial_ ? sharedMaterial_->renderQueue() : Material::kDefaultRenderQueue;
}

void Renderer::CollectForCamera(const Camera& camera, std::vector<Renderer*>& out) {
    // Kept between calls so a warm frame does not allocate.
    static std::vector<RenderSortKey> keys;
    static std::vector<std::size_t> order;
    out.clear();
    keys.clear();
    CloseHoles();
    const Vector3 eye = camera.transform()->position();
    const Vector3 forward = camera.transform()->forward();
    for (Renderer* r : g_renderers) {
        if (!LayerMask::Contains(camera.cullingMask, r->gameObject()->layer())) continue;
        keys.push_back(RenderSortKey::For(*r, r->sortingLayerID_, r->sortingOrder_, r->RenderQueue(),
                                          static_cast<std::int64_t>(out.size()), eye, forward));
        out.push_back(r);
    }
    order.resize(out.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    static std::vector<Renderer*> sorted;
    sorted.clear();
    for (std::size_t i : order) sorted.push_back(out[i]);
    out.swap(sorted);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    ownsMaterial_ = false;
}

const std::shared_ptr<Material>& Renderer::material() {
    if (!ownsMaterial_) {
        sharedMaterial_ = sharedMaterial_ ? sharedMaterial_->CreateInstance() : Material::Create();
        ownsMaterial_ = true;
    }
    return sharedMaterial_;
}

void Renderer::OnEnable() {
    if (g_holes > 0 && g_holes * 2 >= g_renderers.size()) CloseHoles();
    registryIndex_ = g_renderers.size();
    g_renderers.push_back(this);
    OnRendererEnable();
}

void Renderer::OnDisable() {
    // Only OnEnable lists a renderer and sets its index, so a slot that is not
    // ours (a copy carries its original's index) means this one is not listed.
    const std::size_t i = registryIndex_;
    if (i < g_renderers.size() && g_renderers[i] == this) {
        g_renderers[i] = nullptr;
        ++g_holes;
    }
    registryIndex_ = kNotListed;
    OnRendererDisable();
}

Bounds Renderer::WorldBoundsOf(const Vector3* local, int count) const {
    const Transform* t = transform();
    constexpr int kAtOnce = 8;
    if (count > kAtOnce) {
        Bounds b(t->TransformPoint(local[0]), Vector3::zero());
        for (int i = 1; i < count; ++i) b.Encapsulate(t->TransformPoint(local[i]));
        return b;
    }
    Vector3 world[kAtOnce];
    std::copy(local, local + count, world);
    TransformPoints(*t, world, count);
    Bounds b(world[0], Vector3::zero());
    for (int i = 1; i < count; ++i) b.Encapsulate(world[i]);
    return b;
}

}  // namespace engine
