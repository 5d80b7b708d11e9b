#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Template.h"

namespace engine {

// What pools copy: a loaded template, or a scene object that was made from
// one. Both are engine objects with an instance id, so pools key on that.
class PoolTemplate {
public:
    PoolTemplate() = default;
    explicit PoolTemplate(const Object* original);

    // The original is set and alive, and is a template or a scene object.
    bool IsAlive() const;
    const Object* get() const { return object_.get(); }
    // The name its copies and pools are named after: a template's root
    // object name ("Tile" for "world/Tile"), an object's own name.
    std::string Name() const;
    // The original's root carries a component of the type: in the template
    // data, or live on the object.
    bool Carries(const ComponentType& type) const;
    // A new copy at the scene root; null (with the engine's error) when the
    // original cannot be copied.
    GameObject* Instantiate() const;
    GameObject* Instantiate(Vector3 position, Quaternion rotation) const;

private:
    Ref<Object> object_;
    const Template* template_ = nullptr;
    const GameObject* gameObject_ = nullptr;
};

}  // namespace engine
