#pragma once
#include "framework/init/InitializationStatus.h"
#include "platform/core/Event.h"

namespace Modules::General::ServicesInitialization {

// A back end started by a ServicesInitializer group.
class IInitializable {
public:
    virtual ~IInitializable() = default;

    // Raised by the back end, on any thread, when its start-up has ended.
    virtual engine::Event<IInitializable*, InitializationStatus>& OnServiceInitialized() = 0;
    // Start it on a worker thread.
    virtual bool IsAsyncInitializationEnabled() const = 0;
    // Runs on the calling thread before a worker start.
    virtual void PreInitialize() = 0;
    virtual void SetUserConsent(bool isConsentAvailable) = 0;
    virtual void Initialize() = 0;
};

}  // namespace Modules::General::ServicesInitialization
