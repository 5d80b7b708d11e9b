/*
 * Joins the group starter of the base class with the analytics interface, so one object both
 * starts the back ends and routes events to them. The two protected overrides are where the base
 * reports back: one follows the collection and keeps the map current, the other acts once the
 * group has reported. The map holds plain pointers and owns no back end.
 */
#pragma once
#include <map>
#include <memory>
#include <typeindex>

#include "framework/IAnalyticsProcessor.h"
#include "framework/IEventsSamplingService.h"
#include "framework/init/IInitializableService.h"
#include "framework/init/InitQueueServiceAttribute.h"
#include "framework/init/ServicesInitializer.h"

namespace Modules::Analytics {

// Starts the typed back ends as one group, keeps those that started (by
// their own class) and hands events to them, dropping the events an active
// sampling service blocks.
class AnalyticsProcessor final : public General::ServicesInitialization::ServicesInitializer,
                                 public IAnalyticsProcessor,
                                 public General::ServicesInitialization::IInitializableService {
public:
    static constexpr const char* ServiceIsEmptyFormat = "Service with type {0} is empty";
    // Ends in a space because the sender appends a further sentence to the formatted text.
    static constexpr const char* ServiceNotAvailableFormat = "Can't send event to service with type {0}. ";

    void InitilizeService(Trellis::Ioc::IServiceContainer& container, engine::Action<> onCompleteCallback,
                          ErrorCallback onErrorCallback) override;

    // Hands out the base's own event, so subscribers here and in the base share one list. The
    // qualified name is needed because this method hides the base member.
    engine::Event<General::ServicesInitialization::InitializationStatus>& OnInitialized() override {
        return ServicesInitializer::OnInitialized;
    }
    void Initialize(const std::vector<std::shared_ptr<IAnalyticsService>>& analyticsServices) override;
    IAnalyticsService* GetService(const AnalyticsServiceType& type) override;
    // Goes through the overload above, so a class that is not running is logged and gives null
    // here too.
    template <class T>
    IAnalyticsService* GetService() {
        return GetService(AnalyticsServiceType::Of<T>());
    }

    void SendEvent(const std::string& eventName, const EventParameters& parameters) override;
    // Reaches one back end only; a null type is logged as "Null" and nothing is sent.
    void SendEvent(const AnalyticsServiceType* type, const std::string& eventName,
                   const EventParameters& parameters) override;

    General::Abstraction::IEventsSamplingService* EventsSamplingService();
    bool IsEventSendingAvailable(const std::string& eventName);

protected:
    void AfterInitializationCallback(General::ServicesInitialization::InitializationStatus status) override;
    void AvailableServices_OnCollectionChanged(const ServiceList& list, const CollectionChange& change) override;

private:
    // Entries change under the base's lock, on the reporting thread.
    std::map<std::type_index, IAnalyticsService*> availableAnalyticsServices;
    // Null until EventsSamplingService first finds one, then held for the life of this object.
    std::shared_ptr<General::Abstraction::IEventsSamplingService> eventsSamplingService;
};

inline auto DescribeType(Trellis::TypeTag<AnalyticsProcessor>) {
    return Trellis::TypeSpec<AnalyticsProcessor>("Modules.Analytics", "AnalyticsProcessor")
        .Implements<IAnalyticsProcessor>();
}
inline General::InitializationQueue::InitQueueServiceAttribute DescribeInitQueueService(
    Trellis::TypeTag<AnalyticsProcessor>) {
    return General::InitializationQueue::InitQueueServiceAttribute(1, Trellis::TypeOf<IAnalyticsProcessor>(), {});
}

}  // namespace Modules::Analytics
