#pragma once
#include <memory>

#include "framework/init/IInitializableService.h"
#include "framework/init/InitializationStatus.h"
#include "platform/core/Event.h"

namespace Modules::Advertising {
class DefaultAdvertisingTestData;
}

// The game's start-up of the framework services: registers the analytics
// and advertising settings the queue's services read, then runs the
// start-up queue from its configuration asset. The shell owns it and waits
// for OnServicesInitialized.
class ServiceInitialization {
public:
    // Logged when there is no configuration asset: the start-up cannot run.
    static constexpr const char* NoConfigurationText =
        "No InitializationQueueConfiguration asset found: the services are not started";

    ServiceInitialization();
    ServiceInitialization(const ServiceInitialization&) = delete;
    ServiceInitialization& operator=(const ServiceInitialization&) = delete;

    void Initialize();

    // The queue's error callback.
    static void Initialization_OnError(Modules::General::ServicesInitialization::IInitializableService* registerable,
                                       Modules::General::ServicesInitialization::InitializationStatus status);

    // Raised once, after the whole queue has completed.
    engine::Event<> OnServicesInitialized;

private:
    void Initialization_OnComplete();

    std::shared_ptr<Modules::Advertising::DefaultAdvertisingTestData> advertisingAbTestData;
    // The queue outlives this object: a late completion must not reach it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
