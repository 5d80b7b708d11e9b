/*
 * Files each component under its run-time type on Awake and removes it on OnDestroy. The
 * registered_ flag turns a repeated call of either into a no-op, so no component is listed twice.
 */
#include "platform/pool/RegisteredComponent.h"

#include <algorithm>

#include "platform/core/StaticState.h"

namespace engine {

RegisteredComponentController::BucketMap& RegisteredComponentController::Buckets() {
    static BucketMap buckets;
    static StaticReset reset{"RegisteredComponentController", [] { buckets.clear(); }};
    return buckets;
}

void RegisteredComponent::Awake() {
    if (registered_) return;
    registered_ = true;
    RegisteredComponentController::Buckets()[std::type_index(typeid(*this))].emplace_back(this);
}

void RegisteredComponent::OnDestroy() {
    if (!registered_) return;
    registered_ = false;
    auto& buckets = RegisteredComponentController::Buckets();
    auto it = buckets.find(std::type_index(typeid(*this)));
    // A static reset may have emptied the map while this component lived on; then there is nothing
    // to remove.
    if (it == buckets.end()) return;
    auto& list = it->second;
    // Entries that died without unregistering go too, so none lingers.
    std::erase_if(list, [this](const Ref<RegisteredComponent>& c) { return !c || c.get() == this; });
}

}  // namespace engine
