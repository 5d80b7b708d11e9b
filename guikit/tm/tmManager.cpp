/*
 * Keeps the material cache and the batches behind the texture renderers. GetSharedMaterial finds
 * or makes a material by key, and ForgetMaterialsOf drops those listed under a collection. Batch
 * puts an entry into the batch of its material, and Combine joins the members' meshes into one
 * mesh shown by a drawer object. entries_ records the material each entry is batched under and
 * must agree with batches_, so Batch and Unbatch change both.
 */
#include "guikit/tm/tmManager.h"

#include <algorithm>

#include "framework/utilities/MaterialExtension.h"
#include "guikit/tm/tmBatchObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

struct tmManager::BatchState {
    std::shared_ptr<engine::Material> material;
    std::vector<tmBatchObject*> members;  // in joining order
    std::shared_ptr<engine::Mesh> mesh = engine::Mesh::Create();
    engine::Ref<engine::GameObject> drawer;
};

namespace {

// Built on first use; after a reset the next Instance() call makes a new, empty manager.
std::unique_ptr<tmManager>& instance() {
    static std::unique_ptr<tmManager> manager;
    return manager;
}

engine::StaticReset reset_{"tmManager", [] { instance().reset(); }};

// Indices are shifted by the number of vertices already there: after a first mesh of 4 vertices,
// the triangle 0, 1, 2 of the next becomes 4, 5, 6. The same mesh object is refilled rather than
// replaced, because the drawer was given that one.
void Combine(tmManager::BatchState& batch) {
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector2> uv;
    std::vector<engine::Color32> colors;
    std::vector<int> triangles;
    for (tmBatchObject* member : batch.members) {
        const engine::Mesh* mesh = member->BuiltMesh().get();
        if (!mesh) continue;
        const int base = static_cast<int>(vertices.size());
        const auto& v = mesh->vertices();
        vertices.insert(vertices.end(), v.begin(), v.end());
        for (std::size_t i = 0; i < v.size(); ++i) {
            // Each vertex needs a UV and a colour, or those of later members would slip out of
            // step; gaps get UV 0, 0 and opaque white.
            uv.push_back(i < mesh->uv().size() ? mesh->uv()[i] : engine::Vector2{0, 0});
            colors.push_back(i < mesh->colors32().size() ? mesh->colors32()[i] : engine::Color32{255, 255, 255, 255});
        }
        for (int index : mesh->triangles()) triangles.push_back(base + index);
    }
    engine::Mesh& out = *batch.mesh;
    out.Clear();
    out.SetVertices(vertices);
    out.SetUV(uv);
    out.SetColors32(colors);
    out.SetTriangles(triangles);
    out.RecalculateBounds();
}

}  // namespace

tmManager& tmManager::Instance() {
    if (!instance()) instance() = std::make_unique<tmManager>();
    return *instance();
}

void tmManager::RegisterCollection(std::shared_ptr<tmTextureCollectionPlatform> collection) {
    if (!collection) return;
    const std::string id = collection->guid();
    collections_[id] = std::move(collection);
}

tmTextureCollectionPlatform* tmManager::GetCollection(const std::string& id) const {
    auto it = collections_.find(id);
    return it == collections_.end() ? nullptr : it->second.get();
}

bool tmManager::GetSharedMaterial(const engine::Material& source, tmTextureCollectionPlatform* main,
                                  tmTextureCollectionPlatform* lightmap, const std::string& key,
                                  std::shared_ptr<engine::Material>& material) {
    // A stored material is returned as it is, whatever source and collections are passed, so the
    // key must carry everything that sets one material apart from another.
    if (auto it = materials_.find(key); it != materials_.end()) {
        material = it->second;
        return false;
    }
    material = source.CreateInstance();
    // texture() is null until the collection has a user, so renderers join before they ask for a
    // material.
    if (main) material->SetMainTexture(main->texture());
    if (lightmap) MaterialExtension::SetLightmapTexture(*material, lightmap->texture());
    materials_[key] = material;
    for (tmTextureCollectionPlatform* c : {main, lightmap}) {
        if (c) materialsByCollection_[c->guid()].push_back(key);
    }
    return true;
}

std::shared_ptr<engine::Material> tmManager::FindSharedMaterial(const std::string& key) const {
    auto it = materials_.find(key);
    return it == materials_.end() ? nullptr : it->second;
}

void tmManager::ForgetMaterialsOf(const tmTextureCollectionPlatform& collection) {
    auto it = materialsByCollection_.find(collection.guid());
    if (it == materialsByCollection_.end()) return;
    // A key made from two collections is listed under both; erasing one that is already gone does
    // nothing.
    for (const std::string& key : it->second) materials_.erase(key);
    materialsByCollection_.erase(it);
}

void tmManager::Batch(tmBatchObject* entry, const std::shared_ptr<engine::Material>& material) {
    if (!entry || !material) return;
    // Leaving first keeps an entry in one batch at most and lets a changed material move it to
    // another.
    Unbatch(entry);
    std::shared_ptr<BatchState>& batch = batches_[material.get()];
    if (!batch) {
        batch = std::make_shared<BatchState>();
        // Holding the material keeps its address, the key of this batch, from being reused while
        // the batch lasts.
        batch->material = material;
    }
    batch->members.push_back(entry);
    entries_[entry] = material.get();
    RebuildBatchOf(entry);
}

void tmManager::Unbatch(tmBatchObject* entry) {
    auto at = entries_.find(entry);
    if (at == entries_.end()) return;
    const engine::Material* key = at->second;
    entries_.erase(at);
    auto it = batches_.find(key);
    if (it == batches_.end()) return;
    std::shared_ptr<BatchState> batch = it->second;
    std::erase(batch->members, entry);
    // The last member takes the drawer with it; otherwise the mesh is combined again without this
    // entry.
    if (batch->members.empty()) {
        if (engine::GameObject* drawer = batch->drawer.get()) engine::Object::Destroy(drawer);
        batches_.erase(it);
        return;
    }
    Combine(*batch);
}

void tmManager::RebuildBatchOf(tmBatchObject* entry) {
    auto at = entries_.find(entry);
    if (at == entries_.end()) return;
    std::shared_ptr<BatchState> batch = batches_[at->second];
    Combine(*batch);
    if (!batch->drawer) {
        engine::GameObject* go = engine::GameObject::Create("tmBatch");
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(batch->mesh);
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(batch->material);
        batch->drawer = go;
    }
}

std::shared_ptr<engine::Mesh> tmManager::BatchMesh(const engine::Material* material) const {
    auto it = batches_.find(material);
    return it == batches_.end() ? nullptr : it->second->mesh;
}
