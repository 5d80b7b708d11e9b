/*
 * Gives a mesh object its material, built from the template data on Awake unless one is already
 * set, and its world bounds. The mesh is looked up through the MeshFilter on each call, so nothing
 * cached here can go stale.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/resources/ComponentRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshRenderer);

void MeshRenderer::Awake() {
    if (!sharedMaterial()) SetSharedMaterial(materialData_.Build());
}

const Mesh* MeshRenderer::CurrentMesh() const {
    const auto* filter = gameObject()->GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* mesh = CurrentMesh();
    if (!mesh || mesh->vertexCount() == 0) return Bounds(transform()->position(), Vector3::zero());
    const Vector3 lo = mesh->bounds().min(), hi = mesh->bounds().max();
    // A rotation can make any corner the outermost, so lo and hi alone would not do.
    const Vector3 corners[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z},
                                {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}};
    return WorldBoundsOf(corners, 8);
}

}  // namespace engine
