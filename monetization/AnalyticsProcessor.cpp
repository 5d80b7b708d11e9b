/*
 * Starts the analytics back ends named by the settings as one group and passes events on to those
 * that are running. InitilizeService turns the group's report into one complete or error callback.
 * As the base announces changes in its collection, a map keyed by each back end's concrete class
 * is filled and emptied. Both SendEvent overloads ask the sampling service first and then read
 * that map, so an event sent before a back end was added does not reach it.
 */
#include "monetization/AnalyticsProcessor.h"

#include <algorithm>

#include "framework/CustomDebug.h"
#include "framework/Services.h"
#include "framework/device/DeviceInfo.h"
#include "framework/init/InitQueueServiceRegistry.h"
#include "monetization/CommonGameAnalyticsTracker.h"
#include "platform/format/Format.h"

namespace Modules::Analytics {

INIT_QUEUE_REGISTER_SERVICE(AnalyticsProcessor);

using General::ServicesInitialization::InitializationStatus;

void AnalyticsProcessor::InitilizeService(Trellis::Ioc::IServiceContainer& container,
                                          engine::Action<> onCompleteCallback, ErrorCallback onErrorCallback) {
    auto settings = Trellis::Ioc::ServiceProviderExtension::GetService<IAnalyticsManagerSettings>(container);
    if (!settings) {
        if (onErrorCallback) onErrorCallback(this, InitializationStatus::Failed);
        return;
    }
    // The action captures the shared pointer that holds it, because it has to name itself when it
    // unsubscribes. It keeps itself alive this way until the first report moves it out.
    auto handler = std::make_shared<engine::Action<InitializationStatus>>();
    *handler = [this, handler, onCompleteCallback, onErrorCallback](InitializationStatus status) {
        // Unsubscribing before a callback runs keeps this to a single report, even if the event is
        // raised again later.
        ServicesInitializer::OnInitialized.Remove(*handler);
        auto keep = std::move(*handler);  // this call runs on its own copy
        if (status == InitializationStatus::Warning || status == InitializationStatus::Failed) {
            if (onErrorCallback) onErrorCallback(this, status);
        } else if (onCompleteCallback) {
            onCompleteCallback();
        }
    };
    // Subscribed before the start, so a report raised while Initialize is still running is not
    // lost.
    ServicesInitializer::OnInitialized.Add(*handler);
    Initialize(settings->Services());
}

void AnalyticsProcessor::Initialize(const std::vector<std::shared_ptr<IAnalyticsService>>& analyticsServices) {
    DeviceInfo::RequestDeviceId([&](const std::string& id) {
        for (const auto& service : analyticsServices) service->SetDeviceId(id);
    });
    ServiceList group(analyticsServices.begin(), analyticsServices.end());
    ServicesInitializer::Initialize(group);
}

IAnalyticsService* AnalyticsProcessor::GetService(const AnalyticsServiceType& type) {
    auto it = availableAnalyticsServices.find(type.Index());
    if (it == availableAnalyticsServices.end()) {
        CustomDebug::LogError(engine::Format(ServiceIsEmptyFormat, type.Name()));
        return nullptr;
    }
    return it->second;
}

General::Abstraction::IEventsSamplingService* AnalyticsProcessor::EventsSamplingService() {
    // Only a service that was found is kept; after a null result the next call asks again.
    if (!eventsSamplingService) eventsSamplingService = General::Services::EventsSamplingService();
    return eventsSamplingService.get();
}

// With no sampling service, or with blocking switched off, every name passes. Otherwise the whole
// name must match: a list holding "level_start" stops that event but lets "level_start_2" through.
bool AnalyticsProcessor::IsEventSendingAvailable(const std::string& eventName) {
    auto* sampling = EventsSamplingService();
    if (!sampling || !sampling->IsBlockingEventsEnabled()) return true;
    auto blocked = sampling->BlockedEventsList();
    return std::find(blocked.begin(), blocked.end(), eventName) == blocked.end();
}

void AnalyticsProcessor::SendEvent(const std::string& eventName, const EventParameters& parameters) {
    if (!IsEventSendingAvailable(eventName)) return;
    for (const auto& [type, service] : availableAnalyticsServices) service->SendEvent(eventName, parameters);
}

void AnalyticsProcessor::SendEvent(const AnalyticsServiceType* type, const std::string& eventName,
                                   const EventParameters& parameters) {
    if (!IsEventSendingAvailable(eventName)) return;
    // A null type is treated like an unknown one, so both end in the single error branch below.
    auto it = type ? availableAnalyticsServices.find(type->Index()) : availableAnalyticsServices.end();
    if (it == availableAnalyticsServices.end()) {
        CustomDebug::LogError(engine::Format(ServiceNotAvailableFormat, type ? type->Name() : std::string("Null")) +
                              "Service is not available");
        return;
    }
    it->second->SendEvent(eventName, parameters);
}

void AnalyticsProcessor::AfterInitializationCallback(InitializationStatus status) {
    ServicesInitializer::AfterInitializationCallback(status);
    // Runs after the base's own step and whatever the status, so the session events do not depend
    // on a clean start.
    CommonGameAnalyticsTracker::Initialize();
}

void AnalyticsProcessor::AvailableServices_OnCollectionChanged(const ServiceList& list,
                                                               const CollectionChange& change) {
    ServicesInitializer::AvailableServices_OnCollectionChanged(list, change);
    auto* service = dynamic_cast<IAnalyticsService*>(change.item);
    if (!service) return;
    // Dereferencing gives the concrete class, not the interface, so a lookup by a base class of
    // the back end finds nothing.
    std::type_index type(typeid(*service));
    if (change.action == CollectionChangeAction::Add) {
        // A second back end of one class is a configuration fault: the first keeps the slot.
        if (!availableAnalyticsServices.emplace(type, service).second) {
            CustomDebug::LogError("An item with the same key has already been added. Key: " + std::string(type.name()));
        }
    } else if (change.action == CollectionChangeAction::Remove) {
        auto it = availableAnalyticsServices.find(type);
        // The pointer is compared as well as the class. If A and B share a class and B was refused
        // on Add, removing B must leave A in the slot.
        if (it != availableAnalyticsServices.end() && it->second == service) availableAnalyticsServices.erase(it);
    }
}

}  // namespace Modules::Analytics
