#pragma once
#include <map>
#include <memory>

#include "guikit/tm/tmTextureRenderBase.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"

// A renderer that draws a mesh shared with other batch renderers through
// its object's MeshFilter and MeshRenderer, with the collections' shared
// material. The shared mesh is counted while its users are active and
// unloaded with the last one.
class tmBatchRender : public tmTextureRenderBase {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void UpdateMaterial() override;
    void Rebuild() override;

    // Active users of a mesh (0 for one nobody holds).
    static int RetainCount(const engine::Mesh* mesh);

private:
    std::shared_ptr<engine::Material> sourceMaterial_;
    std::shared_ptr<engine::Mesh> retained_;
};
