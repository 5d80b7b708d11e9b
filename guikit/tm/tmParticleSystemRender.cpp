/*
 * Swaps the particle system's material for a shared copy that carries the collections' textures.
 * Awake captures the original before a rebuild replaces it, and OnEnable joins the collections and
 * marks a change. The next LateUpdate rebuild passes that original to MaterialInstance, so it does
 * not copy a copy.
 */
#include "guikit/tm/tmParticleSystemRender.h"

#include <functional>
#include <string>

#include "guikit/tm/tmManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/HideFlags.h"
#include "platform/format/Format.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(tmParticleSystemRender);

void tmParticleSystemRender::Awake() {
    if (auto* particles = gameObject()->GetComponent<engine::ParticleSystem>()) {
        sourceMaterial_ = particles->renderer.sharedMaterial;
    }
    // Joins afresh: a copy made from a template may list a stale user.
    tmTextureCollectionPlatform::Remove(MainCollection(), this);
    // Users are a set, so joining again in OnEnable does not count twice and one leave undoes
    // both.
    tmTextureCollectionPlatform::Add(MainCollection(), this);
}

void tmParticleSystemRender::OnEnable() {
    JoinCollections();
    SetModifiedFlag(ModifiedActivation);
}

void tmParticleSystemRender::OnDisable() { LeaveCollections(); }

std::shared_ptr<engine::Material> tmParticleSystemRender::MaterialInstance(
    const std::shared_ptr<engine::Material>& source, tmTextureCollectionPlatform* main,
    tmTextureCollectionPlatform* lightmap) {
    if (!source) return nullptr;
    const int queue = useRenderQueue ? renderQueue : source->renderQueue();
    const engine::Rect uv = main ? main->uvRect() : engine::Rect{0, 0, 1, 1};
    // Whatever shapes the copy goes into the key: source, both guids, queue and rect. Two
    // renderers that differ only in queue thus get separate materials.
    const std::string key =
        engine::Format("mat{0}{1}{2}{3}{4}{5}{6}{7}", std::hash<const void*>{}(source.get()), main ? main->guid() : "",
                       lightmap ? lightmap->guid() : "", queue, uv.x, uv.y, uv.width, uv.height);
    std::shared_ptr<engine::Material> material;
    // Only a new material is set up; a found one got these values when it was made. A rect of
    // {0.5, 0, 0.5, 1} becomes offset (0.5, 0) and scale (0.5, 1).
    if (tmManager::Instance().GetSharedMaterial(*source, main, lightmap, key, material)) {
        material->SetName(source->name() + "_" + (main ? main->name() : "") + (lightmap ? lightmap->name() : ""));
        material->SetHideFlags(engine::HideFlags::HideAndDontSave);
        material->SetMainTextureOffset({uv.x, uv.y});
        material->SetMainTextureScale({uv.width, uv.height});
        material->SetRenderQueue(queue);
    }
    return material;
}

void tmParticleSystemRender::UpdateMaterial() {
    auto* particles = gameObject()->GetComponent<engine::ParticleSystem>();
    if (!particles || !sourceMaterial_) return;
    particles->renderer.sharedMaterial = MaterialInstance(sourceMaterial_, MainCollection(), LightmapCollection());
}

void tmParticleSystemRender::Rebuild() {
    UpdateMaterial();
    modifiedFlag = 0;
}
