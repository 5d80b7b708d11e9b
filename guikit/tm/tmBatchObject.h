#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"

// An object's entry in the batches: its texture renderer's mesh, in world
// space, drawn with every other entry of the same shared material.
class tmBatchObject : public engine::Component {
public:
    // The mesh and material the entry is batched with; null: not batched.
    void SetContent(std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material);
    const std::shared_ptr<engine::Mesh>& BuiltMesh() const { return mesh_; }
    const std::shared_ptr<engine::Material>& SharedMaterial() const { return material_; }
    bool IsBatched() const { return batched_; }

    // Leaves its batch, which is rebuilt without it.
    void Unbatch();
    // Leaves and joins again with the current content.
    void Rebuild();

    void OnDisable() override { Unbatch(); }
    void OnDestroy() override { Unbatch(); }

private:
    std::shared_ptr<engine::Mesh> mesh_;
    std::shared_ptr<engine::Material> material_;
    bool batched_ = false;
};
