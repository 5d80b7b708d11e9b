/*
 * Gives a mesh-drawn component its mesh, filter, renderer and snapping shift, each fetched or
 * created on demand. The mesh setters all go through CachedMesh, so the first one called creates
 * the mesh and hangs it on the filter. Update recomputes the shift and calls RoundShiftChanged
 * only when it differs from the stored one. OnDestroy takes the mesh off the filter and lets it
 * go.
 */
#include "guikit/sprites/SpriteBaseMesh.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace {
// One flag for all instances; the reset below restores its starting value.
bool g_globalDisableRoundShift = false;
engine::StaticReset g_reset{"SpriteBaseMesh", [] { g_globalDisableRoundShift = false; }};
}  // namespace

bool SpriteBaseMesh::GlobalDisableRoundShift() { return g_globalDisableRoundShift; }
void SpriteBaseMesh::SetGlobalDisableRoundShift(bool disable) { g_globalDisableRoundShift = disable; }

void SpriteBaseMesh::Update() {
    // While either switch is on, totalShift keeps its last value.
    if (g_globalDisableRoundShift || isRoundShiftDisabled) return;
    engine::Transform* t = transform();
    // A parent's move changes the shift too; its flag is not ours to clear.
    const engine::Vector3 shift = RoundShift(t, true);
    t->hasChanged = false;
    // RoundShift never writes z, so comparing x and y is enough.
    if (shift.x == totalShift.x && shift.y == totalShift.y) return;
    // Stored before the hook runs, so an override that reads TotalShift gets the new value.
    totalShift = shift;
    RoundShiftChanged();
}

void SpriteBaseMesh::OnDestroy() {
    if (!ownMesh) return;
    if (auto* filter = GetComponent<engine::MeshFilter>()) {
        // The filter is emptied only if it still shows this object's mesh; one assigned by other
        // code stays.
        if (filter->sharedMesh() == ownMesh) filter->SetSharedMesh(nullptr);
    }
    ownMesh.reset();
}

engine::MeshRenderer* SpriteBaseMesh::CachedRenderer() {
    // Looked up on every call; no pointer is kept that could outlive the component.
    auto* renderer = GetComponent<engine::MeshRenderer>();
    return renderer ? renderer : gameObject()->AddComponent<engine::MeshRenderer>();
}

engine::MeshFilter* SpriteBaseMesh::CachedMeshFilter() {
    auto* filter = GetComponent<engine::MeshFilter>();
    return filter ? filter : gameObject()->AddComponent<engine::MeshFilter>();
}

engine::Mesh* SpriteBaseMesh::CachedMesh() {
    if (!ownMesh) {
        ownMesh = std::make_shared<engine::Mesh>();
        // The filter is set only when the mesh is created, not on later calls.
        CachedMeshFilter()->SetSharedMesh(ownMesh);
    }
    return ownMesh.get();
}

void SpriteBaseMesh::MeshClear() {
    CachedMesh()->Clear();
    MarkMeshModified();
}
void SpriteBaseMesh::MeshVertices(std::span<const engine::Vector3> v) {
    CachedMesh()->SetVertices(v);
    MarkMeshModified();
}
void SpriteBaseMesh::MeshColors(std::span<const engine::Color> v) {
    CachedMesh()->SetColors(v);
    MarkMeshModified();
}
void SpriteBaseMesh::MeshColors32(std::span<const engine::Color32> v) {
    CachedMesh()->SetColors32(v);
    MarkMeshModified();
}
void SpriteBaseMesh::MeshUV(std::span<const engine::Vector2> v) {
    CachedMesh()->SetUV(v);
    MarkMeshModified();
}
void SpriteBaseMesh::MeshUV2(std::span<const engine::Vector2> v) {
    CachedMesh()->SetUV2(v);
    MarkMeshModified();
}
void SpriteBaseMesh::MeshTriangles(std::span<const int> v) {
    CachedMesh()->SetTriangles(v);
    MarkMeshModified();
}
void SpriteBaseMesh::MeshBounds(const engine::Bounds& b) {
    CachedMesh()->SetBounds(b);
    MarkMeshModified();
}
void SpriteBaseMesh::MeshRecalculateBounds() { CachedMesh()->RecalculateBounds(); }

void SpriteBaseMesh::SetCurrentMaterial(const std::shared_ptr<engine::Material>& material) {
    engine::MeshRenderer* renderer = CachedRenderer();
    // Compares the pointer, so editing a material in place does not reach MarkMaterialModified.
    if (renderer->sharedMaterial() == material) return;
    renderer->SetSharedMaterial(material);
    MarkMaterialModified();
}

engine::Vector3 SpriteBaseMesh::RoundShift(const engine::Transform* transform, bool useSelfShift) {
    engine::Vector3 shift;
    for (const engine::Transform* t = useSelfShift ? transform : transform->parent(); t; t = t->parent()) {
        const engine::Vector3 p = t->localPosition();
        // floor keeps each part in [0, 1) for negatives too: -0.25 gives 0.75. The sum is not
        // wrapped: 0.75 and a parent's 0.5 give 1.25.
        shift.x += p.x - std::floor(p.x);
        shift.y += p.y - std::floor(p.y);
    }
    return shift;
}

engine::Vector3 SpriteBaseMesh::FloorVector(engine::Vector3 v) {
    return {std::floor(v.x), std::floor(v.y), std::floor(v.z)};
}

engine::Vector3 SpriteBaseMesh::RoundVector(engine::Vector3 v) {
    // Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    return {std::round(v.x), std::round(v.y), std::round(v.z)};
}
