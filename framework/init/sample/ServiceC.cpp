/*
 * Registers a component that is also a service and completes as soon as it is started.
 */
#include "framework/init/sample/ServiceC.h"

#include "framework/CustomDebug.h"
#include "platform/core/GameObject.h"
#include "platform/resources/ComponentRegistry.h"

namespace Modules::General::InitializationQueue::Sample {

ENGINE_REGISTER_COMPONENT(ServiceC);

void ServiceC::InitilizeService(Trellis::Ioc::IServiceContainer&, engine::Action<> onCompleteCallback, ErrorCallback) {
    CustomDebug::Log("ServiceC::registered");
    onCompleteCallback();
}

// Needs the component to sit on a scene object, whose name is read afresh on each call.
std::string ServiceC::ObjectName() const { return gameObject()->name(); }

}  // namespace Modules::General::InitializationQueue::Sample
