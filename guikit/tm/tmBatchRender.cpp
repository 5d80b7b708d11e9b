/*
 * Counts the active holders of each mesh and gives every holder's MeshRenderer a material shared
 * through tmManager. Awake must come first, as it captures the source material. OnEnable then
 * counts the mesh, joins the collections and marks a change, and the base's LateUpdate calls
 * Rebuild, which refreshes only the material because the mesh already sits in the MeshFilter.
 */
#include "guikit/tm/tmBatchRender.h"

#include <functional>
#include <string>

#include "guikit/tm/tmManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(tmBatchRender);

namespace {

std::map<const engine::Mesh*, int>& retainCounts() {
    static std::map<const engine::Mesh*, int> counts;
    return counts;
}

engine::StaticReset reset_{"tmBatchRender", [] { retainCounts().clear(); }};

}  // namespace

int tmBatchRender::RetainCount(const engine::Mesh* mesh) {
    auto it = retainCounts().find(mesh);
    return it == retainCounts().end() ? 0 : it->second;
}

void tmBatchRender::Awake() {
    // The template's material is the source of the shared one.
    if (auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>())
        sourceMaterial_ = renderer->sharedMaterial();
}

void tmBatchRender::OnEnable() {
    if (auto* filter = gameObject()->GetComponent<engine::MeshFilter>(); filter && filter->sharedMesh()) {
        retained_ = filter->sharedMesh();
        ++retainCounts()[retained_.get()];
    }
    JoinCollections();
    SetModifiedFlag(ModifiedActivation);
}

void tmBatchRender::OnDisable() {
    // Works on retained_, not on the filter's present mesh, so a mesh swapped in meanwhile does
    // not upset the counts. With two users the first to leave brings the count to 1; the second
    // brings it to 0, and the mesh is emptied.
    if (retained_) {
        auto it = retainCounts().find(retained_.get());
        if (it != retainCounts().end() && --it->second <= 0) {
            retainCounts().erase(it);
            retained_->Clear();
        }
        retained_.reset();
    }
    LeaveCollections();
}

void tmBatchRender::UpdateMaterial() {
    auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>();
    if (!renderer || !sourceMaterial_) return;
    tmTextureCollectionPlatform* main = MainCollection();
    tmTextureCollectionPlatform* lightmap = LightmapCollection();
    // With a source hash of 77, main guid m1 and no light map the key is batch77m1, so renderers
    // of the same source and collections meet on one material.
    const std::string key = "batch" + std::to_string(std::hash<const void*>{}(sourceMaterial_.get())) +
                            (main ? main->guid() : "") + (lightmap ? lightmap->guid() : "");
    std::shared_ptr<engine::Material> shared;
    tmManager::Instance().GetSharedMaterial(*sourceMaterial_, main, lightmap, key, shared);
    renderer->SetSharedMaterial(std::move(shared));
}

void tmBatchRender::Rebuild() {
    UpdateMaterial();
    modifiedFlag = 0;
}
