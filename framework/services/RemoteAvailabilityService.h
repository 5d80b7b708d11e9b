#pragma once
#include "framework/init/IInitializableService.h"
#include "framework/init/InitQueueServiceAttribute.h"

namespace Modules::General {

// Lets an A/B test switch the application off: when the A/B service says
// it is disabled, a dialog without buttons is shown and the start-up fails.
// Bound to no interface, so it is never registered.
class RemoteAvailabilityService final : public ServicesInitialization::IInitializableService {
public:
    void InitilizeService(Trellis::Ioc::IServiceContainer& container, engine::Action<> onCompleteCallback,
                          ErrorCallback onErrorCallback) override;
};

inline auto DescribeType(Trellis::TypeTag<RemoteAvailabilityService>) {
    return Trellis::TypeSpec<RemoteAvailabilityService>("Modules.General", "RemoteAvailabilityService");
}
inline InitializationQueue::InitQueueServiceAttribute DescribeInitQueueService(
    Trellis::TypeTag<RemoteAvailabilityService>) {
    return InitializationQueue::InitQueueServiceAttribute(3);
}

}  // namespace Modules::General
