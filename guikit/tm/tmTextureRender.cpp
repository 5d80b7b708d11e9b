/*
 * Feeds one object's mesh into a batch drawn per material. Once a change is flagged, LateUpdate
 * runs Rebuild, which makes the shared material and the world-space mesh first, because SetContent
 * hands both to the batch component before that rebuilds. Clearing the flag ends the round.
 */
#include "guikit/tm/tmTextureRender.h"

#include <functional>

#include "guikit/tm/tmManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(tmTextureRender);

void tmTextureRender::OnEnable() {
    JoinCollections();
    SetModifiedFlag(ModifiedActivation);
}

void tmTextureRender::OnDisable() {
    // Looks the component up directly, since BatchObject() would add a missing one just to leave
    // it.
    if (auto* batch = gameObject()->GetComponent<tmBatchObject>()) batch->Unbatch();
    LeaveCollections();
}

void tmTextureRender::UpdateMaterial() {
    if (!sourceMaterial) {
        sharedMaterial_.reset();
        return;
    }
    tmTextureCollectionPlatform* main = MainCollection();
    tmTextureCollectionPlatform* lightmap = LightmapCollection();
    const std::string key = "tex" + std::to_string(std::hash<const void*>{}(sourceMaterial.get())) +
                            (main ? main->guid() : "") + (lightmap ? lightmap->guid() : "");
    tmManager::Instance().GetSharedMaterial(*sourceMaterial, main, lightmap, key, sharedMaterial_);
}

void tmTextureRender::BuildMesh() {
    builtMesh_->Clear();
    if (!sourceMesh) return;
    std::vector<engine::Vector3> world(sourceMesh->vertices());
    // Members of a batch share one drawer, so each brings its vertices to world space, here on a
    // copy that leaves sourceMesh as it was. A later move of the object shows only after another
    // rebuild.
    for (engine::Vector3& v : world) v = transform()->TransformPoint(v);
    builtMesh_->SetVertices(world);
    builtMesh_->SetUV(sourceMesh->uv());
    builtMesh_->SetColors32(sourceMesh->colors32());
    builtMesh_->SetTriangles(sourceMesh->triangles());
}

void tmTextureRender::Rebuild() {
    UpdateMaterial();
    BuildMesh();
    tmBatchObject* batch = BatchObject();
    batch->SetContent(builtMesh_, sharedMaterial_);
    batch->Rebuild();
    modifiedFlag = 0;
}

tmBatchObject* tmTextureRender::BatchObject() {
    auto* batch = gameObject()->GetComponent<tmBatchObject>();
    return batch ? batch : gameObject()->AddComponent<tmBatchObject>();
}
