#pragma once
#include <memory>

#include "guikit/tm/tmTextureRenderBase.h"
#include "platform/graphics/Material.h"

// Gives its object's particle system a material shared by every particle
// renderer of the same source, collections, queue and texture rect.
class tmParticleSystemRender : public tmTextureRenderBase {
public:
    bool useRenderQueue = false;
    int renderQueue = engine::Material::kDefaultRenderQueue;

    template <class V>
    void Fields(V& v) {
        tmTextureRenderBase::Fields(v);
        v("useRenderQueue", useRenderQueue);
        v("renderQueue", renderQueue);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    std::shared_ptr<engine::Material> MaterialInstance(const std::shared_ptr<engine::Material>& source,
                                                       tmTextureCollectionPlatform* main,
                                                       tmTextureCollectionPlatform* lightmap);
    void UpdateMaterial() override;
    void Rebuild() override;

private:
    std::shared_ptr<engine::Material> sourceMaterial_;
};
