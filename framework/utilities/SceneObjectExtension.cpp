#include "framework/utilities/SceneObjectExtension.h"

#include "platform/core/StaticState.h"
#include "platform/graphics/MeshFilter.h"

namespace SceneObjectExtension {

namespace {

struct Statics {
    ImmediateDrawer drawer;
    std::vector<engine::MeshFilter*> meshFilters;  // reused by every Render
};

Statics& statics() {
    static Statics s;
    return s;
}

engine::StaticReset reset_{"SceneObjectExtension", [] { statics() = Statics{}; }};

}  // namespace

void SetImmediateDrawer(ImmediateDrawer drawer) { statics().drawer = std::move(drawer); }

void Render(engine::GameObject* go, engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 scale) {
    if (!engine::IsAlive(go)) return;
    // The engine has no skinned meshes: mesh filters are all there is to draw.
    // Taken out while drawing, so a drawer that renders again gets its own.
    std::vector<engine::MeshFilter*> filters = std::move(statics().meshFilters);
    filters.clear();
    FindComponentsInChildren(go, filters);
    const engine::Vector3 origin = go->transform()->position();
    const ImmediateDrawer drawer = statics().drawer;
    for (engine::MeshFilter* filter : filters) {
        const engine::Mesh* mesh = filter->sharedMesh().get();
        const auto* renderer = filter->GetComponent<engine::Renderer>();
        const engine::Material* material = renderer ? renderer->sharedMaterial().get() : nullptr;
        if (!mesh || !material || !drawer) continue;
        const engine::Transform* t = filter->transform();
        drawer({mesh, material, position + (t->position() - origin), rotation * t->rotation(),
                engine::Vector3::Scale(scale, t->lossyScale())});
    }
    filters.clear();
    statics().meshFilters = std::move(filters);
}

}  // namespace SceneObjectExtension
