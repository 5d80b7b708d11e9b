/*
 * Declares a plain service, the interface it is reached by, and the two descriptions that tie them
 * together. Callers depend on IServiceB, while the queue starts the object through
 * IInitializableService.
 */
#pragma once
#include "framework/init/IInitializableService.h"
#include "framework/init/InitQueueServiceAttribute.h"

namespace Modules::General::InitializationQueue::Sample {

class IServiceB {
public:
    virtual ~IServiceB() = default;
    virtual void Test() = 0;
};

// Order 1, published as IServiceB.
class ServiceB : public IServiceB, public ServicesInitialization::IInitializableService {
public:
    ServiceB();
    void InitilizeService(Trellis::Ioc::IServiceContainer& container, engine::Action<> onCompleteCallback,
                          ErrorCallback onErrorCallback) override;
    void Test() override;
};

inline auto DescribeType(Trellis::TypeTag<IServiceB>) {
    return Trellis::TypeSpec<IServiceB>("Modules.General.InitializationQueue.Sample", "IServiceB");
}
inline auto DescribeType(Trellis::TypeTag<ServiceB>) {
    return Trellis::TypeSpec<ServiceB>("Modules.General.InitializationQueue.Sample", "ServiceB")
        .Implements<IServiceB>();
}
// The order is a property of the type, not of the AddService call: this 1 is below ServiceA's 10
// although TestInitializationQueue adds ServiceA first.
inline InitQueueServiceAttribute DescribeInitQueueService(Trellis::TypeTag<ServiceB>) {
    return {1, Trellis::TypeOf<IServiceB>(), {}};
}

}  // namespace Modules::General::InitializationQueue::Sample
