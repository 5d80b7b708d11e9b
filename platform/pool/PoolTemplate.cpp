/*
 * Treats a loaded template and a scene object alike: the constructor finds out which one it has,
 * and the other methods branch on that. Each method checks IsAlive before using the typed
 * pointers, because these are raw and do not notice when the original is destroyed.
 */
#include "platform/pool/PoolTemplate.h"

#include "platform/core/Debug.h"

namespace engine {

PoolTemplate::PoolTemplate(const Object* original)
    : object_(const_cast<Object*>(original)),
      template_(dynamic_cast<const Template*>(original)),
      gameObject_(dynamic_cast<const GameObject*>(original)) {}

bool PoolTemplate::IsAlive() const { return object_ && (template_ || gameObject_); }

std::string PoolTemplate::Name() const {
    if (!IsAlive()) return {};
    if (template_) return template_->data()->root.name;
    return gameObject_->name();
}

bool PoolTemplate::Carries(const ComponentType& type) const {
    if (!IsAlive()) return false;
    if (gameObject_) return type.findOn(*gameObject_) != nullptr;
    for (const auto& entry : template_->data()->root.components) {
        // Matches by address, so a component type must have a single ComponentType object, and a
        // derived type does not match.
        if (entry.type == &type) return true;
    }
    return false;
}

GameObject* PoolTemplate::Instantiate() const {
    if (!IsAlive()) return nullptr;
    return template_ ? engine::Instantiate(template_) : engine::Instantiate(gameObject_);
}

GameObject* PoolTemplate::Instantiate(Vector3 position, Quaternion rotation) const {
    if (!IsAlive()) return nullptr;
    return template_ ? engine::Instantiate(template_, position, rotation)
                     : engine::Instantiate(gameObject_, position, rotation);
}

}  // namespace engine
