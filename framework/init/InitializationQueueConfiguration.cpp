/*
 * Looks up and edits the list of service bindings by a type's full name, with GetBinding as the
 * shared search behind adding and removing.
 */
#include "framework/init/InitializationQueueConfiguration.h"

#include <algorithm>

#include "platform/resources/SettingsRegistry.h"

namespace Modules::General::InitializationQueue {

ENGINE_REGISTER_SETTINGS(InitializationQueueConfiguration);

InitializationQueueConfiguration::ServiceBinding* InitializationQueueConfiguration::GetBinding(Trellis::Type type) {
    if (!type) return nullptr;
    const std::string name = type->FullName();
    // Compares text, not types, so a binding whose class name differs in case or namespace is not
    // found.
    auto it = std::find_if(serviceBindings.begin(), serviceBindings.end(),
                           [&](const ServiceBinding& b) { return b.serviceClass == name; });
    return it == serviceBindings.end() ? nullptr : &*it;
}

void InitializationQueueConfiguration::AddBinding(Trellis::Type serviceClass, engine::TemplateRef serviceTemplate,
                                                  std::string serviceAsset) {
    if (!serviceClass) return;
    ServiceBinding* binding = GetBinding(serviceClass);
    // Appending can move the vector's storage, so pointers obtained earlier from GetBinding must
    // not be used afterwards.
    if (!binding) binding = &serviceBindings.emplace_back();
    binding->serviceClass = serviceClass->FullName();
    // Template and asset are both replaced, so an empty argument clears the old value.
    binding->serviceTemplate = std::move(serviceTemplate);
    binding->serviceAsset = std::move(serviceAsset);
}

void InitializationQueueConfiguration::RemoveBinding(Trellis::Type type) {
    if (ServiceBinding* binding = GetBinding(type)) {
        // The pointer's distance from the start of the storage is the index to erase.
        serviceBindings.erase(serviceBindings.begin() + (binding - serviceBindings.data()));
    }
}

}  // namespace Modules::General::InitializationQueue
