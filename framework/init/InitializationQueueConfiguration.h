#pragma once
#include <string>
#include <vector>

#include "framework/ScriptableSingleton.h"
#include "host/TypeInfo.h"
#include "platform/resources/TemplateRef.h"

namespace Modules::General::InitializationQueue {

// The settings asset that names the services this application starts, in
// resources/InitializationQueueConfiguration.json.
class InitializationQueueConfiguration : public ScriptableSingleton<InitializationQueueConfiguration> {
public:
    struct ServiceBinding {
        // The registered name of the service class ("Modules.General.Scheduler").
        std::string serviceClass;
        // A template whose copy carries the service component, or none.
        engine::TemplateRef serviceTemplate;
        // The name of a settings asset that is the service itself, or none.
        std::string serviceAsset;

        template <class V>
        void Fields(V& v) {
            v("serviceClass", serviceClass);
            v("serviceTemplate", serviceTemplate);
            v("serviceAsset", serviceAsset);
        }
    };

    std::vector<ServiceBinding> serviceBindings;

    const std::vector<ServiceBinding>& ServiceBindings() const { return serviceBindings; }

    // The first binding naming the type, or null.
    ServiceBinding* GetBinding(Trellis::Type type);
    // Updates the type's binding or, when there is none and a type is given,
    // appends one.
    void AddBinding(Trellis::Type serviceClass, engine::TemplateRef serviceTemplate, std::string serviceAsset);
    void RemoveBinding(Trellis::Type type);

    template <class V>
    void Fields(V& v) {
        v("serviceBindings", serviceBindings);
    }
};

}  // namespace Modules::General::InitializationQueue
