#pragma once
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "platform/resources/Template.h"

// Instantiating resources, destroying objects and resetting transforms.
// Main thread only.
namespace EngineClassesExtension {

// A new instance of the template at `path` under `parent`: its root object,
// or the root's T. Null, with the engine's error logged, when there is no
// such template or its root has no T (that copy is destroyed again).
template <class T>
T* Instantiate(std::string_view path, engine::Transform* parent) {
    if constexpr (std::is_same_v<T, engine::GameObject>) {
        return engine::Instantiate(path, parent);
    } else {
        return engine::Instantiate<T>(path, parent);
    }
}

// The first T of the scene (the engine holds one): active components
// first, then every root's sub-tree with inactive ones. Null for no scene.
template <class T>
T* GetRootComponent(const engine::Engine* scene) {
    if (!scene) return nullptr;
    if (T* active = scene->FindObjectOfType<T>(false)) return active;
    for (engine::GameObject* go : scene->AllObjects()) {
        if (go->transform()->parent()) continue;
        const std::vector<T*> found = go->GetComponentsInChildren<T>(true);
        if (!found.empty()) return found.front();
    }
    return nullptr;
}

// A rectangle fills its parent: anchors (0, 0) to (1, 1), no offsets, scale
// 1. An object without a rectangle is left alone.
void FillParent(engine::Transform* transform);

// Destroys the engine object (after this frame's updates).
void SafeDestroy(engine::Object* o);

// Local position (0, 0, z), identity rotation, scale (1, 1, 1).
void LocalReset(engine::Transform* transform, float z = 0.0f);

// World position (0, 0, z), identity world rotation, world scale (1, 1, 1).
void GlobalReset(engine::Transform* transform, float z = 0.0f);

// Sets the local scale so the world scale becomes `scale`. A parent scale
// that is (about) 0 is taken as the smallest positive float.
void SetGlobalScale(engine::Transform* transform, engine::Vector3 scale);

}  // namespace EngineClassesExtension
