/*
 * Publishes the analytics and advertising settings as service singletons and then runs the
 * initialization queue from its configuration. When the queue completes, the advertising data
 * connects its listeners and OnServicesInitialized is raised; an error is only logged. The
 * settings have to be registered before the queue is applied, because its services read them.
 */
#include "flight/ServiceInitialization.h"

#include "flight/CustomAdvertisingManager.h"
#include "framework/CustomDebug.h"
#include "framework/Services.h"
#include "framework/init/InitializationQueue.h"
#include "framework/init/InitializationQueueConfiguration.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/ads/AdvertisingEditorSettings.h"
#include "monetization/ads/AdvertisingManager.h"
#include "monetization/ads/DefaultAdvertisingTestData.h"
#include "monetization/ads/EditorAdvertisingServiceImplementor.h"

using Modules::General::InitializationQueue::InitializationQueue;
using Modules::General::InitializationQueue::InitializationQueueConfiguration;
using Modules::General::ServicesInitialization::IInitializableService;
using Modules::General::ServicesInitialization::InitializationStatus;

// The test data is created with the object and kept as a member, so each Initialize call hands
// over the same instance.
ServiceInitialization::ServiceInitialization()
    : advertisingAbTestData(std::make_shared<Modules::Advertising::DefaultAdvertisingTestData>()) {}

void ServiceInitialization::Initialize() {
    using namespace Modules;
    auto analyticsSettings = std::make_shared<Analytics::AnalyticsManagerSettings>();
    // This object stays reachable through the advertising settings, which is how
    // Initialization_OnComplete finds it again.
    auto advertisingInfo = std::make_shared<AdvertisingNecessaryGameData>();
    auto advertisingSettings = std::make_shared<Advertising::AdvertisingManagerSettings>();
    // The editor implementor is the one advertising service put in the list.
    advertisingSettings->AdServices = {std::make_shared<Advertising::EditorAdvertisingServiceImplementor>(
        Advertising::AdvertisingEditorSettings::Instance())};
    advertisingSettings->AdvertisingInfo = advertisingInfo;
    advertisingSettings->AbTestData = {advertisingAbTestData};

    // Each settings object is registered under its interface type, with the concrete type given
    // alongside.
    General::Services::CreateServiceSingleton<Analytics::IAnalyticsManagerSettings,
                                              Analytics::AnalyticsManagerSettings>(analyticsSettings);
    General::Services::CreateServiceSingleton<Advertising::IAdvertisingManagerSettings,
                                              Advertising::AdvertisingManagerSettings>(advertisingSettings);

    if (!InitializationQueueConfiguration::DoesInstanceExist()) {
        // Nothing would ever end the start-up: say so rather than wait in silence.
        CustomDebug::LogError(NoConfigurationText);
        // Leaves before the queue is touched, so OnServicesInitialized is not raised on this path,
        // though the settings stay registered.
        return;
    }
    // Both callbacks are set before Apply, so a queue that finishes or fails inside that call
    // still reaches them.
    InitializationQueue::Instance()
        .SetOnComplete([this, alive = std::weak_ptr<bool>(alive_)] {
            // The token expires when this object is destroyed, and the raw this pointer is then
            // left unused. The capture must stay weak: a shared copy would keep the token alive
            // and make the test pass every time.
            if (alive.lock()) Initialization_OnComplete();
        })
        .SetOnError(&ServiceInitialization::Initialization_OnError)
        .Apply(InitializationQueueConfiguration::Instance());
}

void ServiceInitialization::Initialization_OnComplete() {
    // The settings are fetched as an interface, so a cast is needed to reach AdvertisingInfo. If
    // either cast gives null, the listeners are skipped and the event below is still raised.
    auto settings = std::dynamic_pointer_cast<Modules::Advertising::AdvertisingManagerSettings>(
        Modules::General::Services::AdvertisingManagerSettings());
    if (settings) {
        if (auto info = std::dynamic_pointer_cast<AdvertisingNecessaryGameData>(settings->AdvertisingInfo))
            info->InitListeners();
    }
    // Comes last, so subscribers run after the listeners have been set up.
    OnServicesInitialized.Invoke();
}

// Static and without object state, so it needs no lifetime token. It logs the status and does not
// raise OnServicesInitialized.
void ServiceInitialization::Initialization_OnError(IInitializableService* /*registerable*/,
                                                   InitializationStatus status) {
    CustomDebug::LogError(std::string("Error has occured while initialization: ") +
                          Modules::General::ServicesInitialization::ToString(status));
}
