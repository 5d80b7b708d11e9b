/*
 * Declares a replacement for ServiceA that code holding an IServiceA can use unchanged. Both
 * descriptions are overloads picked by their TypeTag argument, and they have to agree: the
 * interface named in Implements is the one the queue attribute publishes.
 */
#pragma once
#include "framework/init/sample/ServiceA.h"

namespace Modules::General::InitializationQueue::Sample {

// Stands in for ServiceA under the same order and interface.
class ServiceAMock : public IServiceA, public ServicesInitialization::IInitializableService {
public:
    void InitilizeService(Trellis::Ioc::IServiceContainer& container, engine::Action<> onCompleteCallback,
                          ErrorCallback onErrorCallback) override;
    void Test() override;
};

inline auto DescribeType(Trellis::TypeTag<ServiceAMock>) {
    return Trellis::TypeSpec<ServiceAMock>("Modules.General.InitializationQueue.Sample", "ServiceAMock")
        .Implements<IServiceA>();
}
inline InitQueueServiceAttribute DescribeInitQueueService(Trellis::TypeTag<ServiceAMock>) {
    return {10, Trellis::TypeOf<IServiceA>(), {}};
}

}  // namespace Modules::General::InitializationQueue::Sample
