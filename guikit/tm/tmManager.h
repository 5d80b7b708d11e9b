#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "guikit/tm/tmTextureCollectionPlatform.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"

class tmBatchObject;
class tmTextureRender;

// Texture collections by id, the materials shared by renderers of the same
// collections, and the batches that draw texture renderers together.
// One instance for the process, reset with the statics. Main thread.
class tmManager {
public:
    static tmManager& Instance();

    void RegisterCollection(std::shared_ptr<tmTextureCollectionPlatform> collection);
    // Null for an empty or unknown id.
    tmTextureCollectionPlatform* GetCollection(const std::string& id) const;

    // The material stored under `key`, or a new copy of `source` with the
    // collections' textures (main; light map through the material
    // extension), stored and listed under each collection. True when new.
    bool GetSharedMaterial(const engine::Material& source, tmTextureCollectionPlatform* main,
                           tmTextureCollectionPlatform* lightmap, const std::string& key,
                           std::shared_ptr<engine::Material>& material);
    std::shared_ptr<engine::Material> FindSharedMaterial(const std::string& key) const;
    // A collection nobody uses lets go of the materials listed under it.
    void ForgetMaterialsOf(const tmTextureCollectionPlatform& collection);

    // Batching: one mesh per shared material drawn by a hidden object.
    void Batch(tmBatchObject* entry, const std::shared_ptr<engine::Material>& material);
    void Unbatch(tmBatchObject* entry);
    void RebuildBatchOf(tmBatchObject* entry);
    // The mesh drawing a material's batch, or null without one.
    std::shared_ptr<engine::Mesh> BatchMesh(const engine::Material* material) const;

    struct BatchState;

private:
    std::map<std::string, std::shared_ptr<tmTextureCollectionPlatform>> collections_;
    std::map<std::string, std::shared_ptr<engine::Material>> materials_;
    std::map<std::string, std::vector<std::string>> materialsByCollection_;
    std::map<const engine::Material*, std::shared_ptr<BatchState>> batches_;
    std::map<tmBatchObject*, const engine::Material*> entries_;
};
