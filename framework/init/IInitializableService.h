#pragma once
#include "framework/init/InitializationStatus.h"
#include "host/Ioc/IServiceContainer.h"
#include "platform/core/Delegate.h"

namespace Modules::General::ServicesInitialization {

// A service the start-up queue waits for. It calls exactly one of the two
// callbacks when it is done, on the main thread; it may do so before
// InitilizeService returns.
class IInitializableService {
public:
    using ErrorCallback = engine::Action<IInitializableService*, InitializationStatus>;

    virtual ~IInitializableService() = default;
    virtual void InitilizeService(Trellis::Ioc::IServiceContainer& container, engine::Action<> onCompleteCallback,
                                  ErrorCallback onErrorCallback) = 0;
};

}  // namespace Modules::General::ServicesInitialization
