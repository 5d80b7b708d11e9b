#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/sprites/Renderer.h"
#include "platform/ui/Canvas.h"

// Component look-ups up and down the scene hierarchy, and layers of whole
// sub-trees. Main thread only.
namespace SceneObjectExtension {

// `component` when it is live; else the object's own T, added when it has
// none, stored in `component`. Null for a null object.
template <class T>
T* GetRequiredComponent(engine::GameObject* go, engine::Ref<T>& component) {
    if (T* live = component.get()) return live;
    if (!engine::IsAlive(go)) return nullptr;
    T* found = go->GetComponent<T>();
    if (!found) found = go->AddComponent<T>();
    component = found;
    return found;
}

// The engine's child search: the object and its active descendants (nothing
// when the object itself is inactive).
template <class T>
bool TryGetComponentInChildren(engine::GameObject* go, T*& component) {
    component = engine::IsAlive(go) ? go->GetComponentInChildren<T>(false) : nullptr;
    return component != nullptr;
}

// Depth first, pre-order, inactive objects included; first found wins.
template <class T>
T* FindComponentInChildren(engine::GameObject* go) {
    if (!engine::IsAlive(go)) return nullptr;
    if (T* own = go->GetComponent<T>()) return own;
    for (engine::Transform* child : go->transform()->children()) {
        if (T* found = FindComponentInChildren<T>(child->gameObject())) return found;
    }
    return nullptr;
}

// Appends the first T of every object of the sub-tree, depth first, pre-order,
// inactive objects included.
template <class T>
void FindComponentsInChildren(engine::GameObject* go, std::vector<T*>& list) {
    if (!engine::IsAlive(go)) return;
    if (T* own = go->GetComponent<T>()) list.push_back(own);
    for (engine::Transform* child : go->transform()->children()) FindComponentsInChildren<T>(child->gameObject(), list);
}

// The first T walking from the object itself up through its parents,
// inactive ones included.
template <class T>
T* FindComponentInParent(engine::GameObject* go) {
    if (!engine::IsAlive(go)) return nullptr;
    for (engine::Transform* t = go->transform(); t; t = t->parent()) {
        if (T* found = t->gameObject()->GetComponent<T>()) return found;
    }
    return nullptr;
}

// The first T walking up from the parent (the object itself is not
// searched), skipping parents that are not active in the hierarchy.
template <class T>
T* GetComponentOnlyInParent(engine::GameObject* go) {
    if (!engine::IsAlive(go)) return nullptr;
    for (engine::Transform* t = go->transform()->parent(); t; t = t->parent()) {
        engine::GameObject* parent = t->gameObject();
        if (!parent->activeInHierarchy()) continue;
        if (T* found = parent->GetComponent<T>()) return found;
    }
    return nullptr;
}

// The same for a type known at run time (a template's component type).
inline engine::Component* GetComponentOnlyInParent(engine::GameObject* go, const engine::ComponentType& type) {
    if (!engine::IsAlive(go) || !type.findOn) return nullptr;
    for (engine::Transform* t = go->transform()->parent(); t; t = t->parent()) {
        engine::GameObject* parent = t->gameObject();
        if (!parent->activeInHierarchy()) continue;
        if (engine::Component* found = type.findOn(*parent)) return found;
    }
    return nullptr;
}

// Kept for callers of the framework's interface: always a new empty list.
template <class T>
std::vector<T*> GetAllObjectsInScene() {
    return {};
}
inline std::vector<engine::Component*> GetAllObjectsInScene(const engine::ComponentType&) { return {}; }

// The object's layer and, recursively, every child's.
inline void SetLayerRecursively(engine::GameObject* go, int newLayer) {
    if (!engine::IsAlive(go)) return;
    go->SetLayer(newLayer);
    for (engine::Transform* child : go->transform()->children()) SetLayerRecursively(child->gameObject(), newLayer);
}

// The sorting layer (and, when given, the order) of the object's renderer and
// canvas and of every renderer and canvas below it. Without an order the orders are left as they are.
inline void SetSortingLayerRecursively(engine::GameObject* go, int newLayer,
                                       std::optional<int> newOrder = std::nullopt) {
    if (!engine::IsAlive(go)) return;
    if (auto* renderer = go->GetComponent<engine::Renderer>()) {
        renderer->SetSortingLayerID(newLayer);
        if (newOrder) renderer->SetSortingOrder(*newOrder);
    }
    if (auto* canvas = go->GetComponent<engine::UI::Canvas>()) {
        canvas->sortingLayerID = newLayer;
        if (newOrder) canvas->sortingOrder = *newOrder;
    }
    for (engine::Transform* child : go->transform()->children()) {
        SetSortingLayerRecursively(child->gameObject(), newLayer, newOrder);
    }
}

// One mesh drawn at once with its material at a place (translation,
// rotation, scale).
struct ImmediateMeshDraw {
    const engine::Mesh* mesh = nullptr;
    const engine::Material* material = nullptr;
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Vector3 scale;
};
// The back end that can draw outside its frame installs one; without it
// immediate draws go nowhere.
using ImmediateDrawer = std::function<void(const ImmediateMeshDraw&)>;
void SetImmediateDrawer(ImmediateDrawer drawer);

// Draws the meshes of the object and its sub-tree now, moved to `position`
// and turned by `rotation`; each keeps its offset from the object (not
// rotated) and its world rotation and scale times `scale`.
void Render(engine::GameObject* go, engine::Vector3 position, engine::Quaternion rotation,
            engine::Vector3 scale = engine::Vector3::one());

}  // namespace SceneObjectExtension
