/*
 * Keeps a mask's rectangle and a list of the enabled masks. Rebuild copies size, anchor and depth
 * into private fields, and the world queries read only those copies, placed by the object's
 * current transform.
 */
#include "platform/sprites/UIMaskBase.h"

#include <algorithm>

#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/resources/ComponentRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(UIMaskBase);

namespace {

// Not owned: a mask must be disabled before it is destroyed, or its pointer would dangle here.
std::vector<UIMaskBase*> g_masks;
StaticReset reset_{"engine::UIMaskBase registry", [] { g_masks.clear(); }};

}  // namespace

void UIMaskBase::Rebuild() {
    rect_ = AnchoredRect(size, anchor);
    builtDepth_ = depth;
}

std::array<Vector3, 4> UIMaskBase::WorldCorners() const {
    const Transform* t = transform();
    return {t->TransformPoint({rect_.xMin(), rect_.yMin(), builtDepth_}),
            t->TransformPoint({rect_.xMax(), rect_.yMin(), builtDepth_}),
            t->TransformPoint({rect_.xMin(), rect_.yMax(), builtDepth_}),
            t->TransformPoint({rect_.xMax(), rect_.yMax(), builtDepth_})};
}

Vector3 UIMaskBase::WorldCenter() const {
    Vector2 c = rect_.center();
    return transform()->TransformPoint({c.x, c.y, builtDepth_});
}

const std::vector<UIMaskBase*>& UIMaskBase::activeMasks() { return g_masks; }

void UIMaskBase::OnEnable() { g_masks.push_back(this); }
// Keeps the order of the remaining masks.
void UIMaskBase::OnDisable() { std::erase(g_masks, this); }

}  // namespace engine
