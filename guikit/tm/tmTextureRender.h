#pragma once
#include <memory>
#include <string>

#include "guikit/tm/tmBatchObject.h"
#include "guikit/tm/tmTextureRenderBase.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"

// A renderer whose mesh is drawn through its object's batch entry, with the
// material its collections share.
class tmTextureRender : public tmTextureRenderBase {
public:
    // What to draw: the mesh in the object's space and the material the
    // shared one is copied from.
    std::shared_ptr<engine::Mesh> sourceMesh;
    std::shared_ptr<engine::Material> sourceMaterial;

    void OnEnable() override;
    void OnDisable() override;

    void UpdateMaterial() override;
    void BuildMesh() override;
    void Rebuild() override;
    // The object's batch component, added when missing.
    tmBatchObject* BatchObject();

    const std::shared_ptr<engine::Material>& SharedMaterial() const { return sharedMaterial_; }

private:
    std::shared_ptr<engine::Material> sharedMaterial_;
    std::shared_ptr<engine::Mesh> builtMesh_ = engine::Mesh::Create();
};
