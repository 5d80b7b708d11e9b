/*
 * Declares a service that lives in the scene. ServiceC joins the engine's component base with a
 * published interface and the queue's start interface, so one object serves all three roles. Users
 * of IServiceC see no component type.
 */
#pragma once
#include <string>

#include "framework/init/IInitializableService.h"
#include "framework/init/InitQueueServiceAttribute.h"
#include "platform/core/Component.h"

namespace Modules::General::InitializationQueue::Sample {

class IServiceC {
public:
    virtual ~IServiceC() = default;
    virtual std::string ObjectName() const = 0;
};

// Order -1, published as IServiceC: a scene component made from a template.
class ServiceC : public engine::Component, public IServiceC, public ServicesInitialization::IInitializableService {
public:
    void InitilizeService(Trellis::Ioc::IServiceContainer& container, engine::Action<> onCompleteCallback,
                          ErrorCallback onErrorCallback) override;
    // The name of its scene object.
    std::string ObjectName() const override;
};

inline auto DescribeType(Trellis::TypeTag<IServiceC>) {
    return Trellis::TypeSpec<IServiceC>("Modules.General.InitializationQueue.Sample", "IServiceC");
}
inline auto DescribeType(Trellis::TypeTag<ServiceC>) {
    return Trellis::TypeSpec<ServiceC>("Modules.General.InitializationQueue.Sample", "ServiceC")
        .Implements<IServiceC>();
}
// Orders may be negative: -1 is below ServiceB's 1 and ServiceA's 10, although
// TestInitializationQueue adds this service last.
inline InitQueueServiceAttribute DescribeInitQueueService(Trellis::TypeTag<ServiceC>) {
    return {-1, Trellis::TypeOf<IServiceC>(), {}};
}

}  // namespace Modules::General::InitializationQueue::Sample
