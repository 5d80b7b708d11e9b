#pragma once
#include "framework/init/IInitializableService.h"
#include "framework/init/InitQueueServiceAttribute.h"

// The start-up queue's code-driven example: plain services, a scene
// component service and the component that declares and starts them.
namespace Modules::General::InitializationQueue::Sample {

class IServiceA {
public:
    virtual ~IServiceA() = default;
    virtual void Test() = 0;
};

// Order 10, published as IServiceA.
class ServiceA : public IServiceA, public ServicesInitialization::IInitializableService {
public:
    ServiceA();
    void InitilizeService(Trellis::Ioc::IServiceContainer& container, engine::Action<> onCompleteCallback,
                          ErrorCallback onErrorCallback) override;
    void Test() override;
};

inline auto DescribeType(Trellis::TypeTag<IServiceA>) {
    return Trellis::TypeSpec<IServiceA>("Modules.General.InitializationQueue.Sample", "IServiceA");
}
inline auto DescribeType(Trellis::TypeTag<ServiceA>) {
    return Trellis::TypeSpec<ServiceA>("Modules.General.InitializationQueue.Sample", "ServiceA")
        .Implements<IServiceA>();
}
inline InitQueueServiceAttribute DescribeInitQueueService(Trellis::TypeTag<ServiceA>) {
    return {10, Trellis::TypeOf<IServiceA>(), {}};
}

}  // namespace Modules::General::InitializationQueue::Sample
