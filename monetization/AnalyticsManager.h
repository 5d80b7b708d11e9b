#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/IAnalyticsManager.h"
#include "framework/IAnalyticsManagerSettings.h"
#include "framework/init/InitQueueServiceAttribute.h"

namespace Modules::Analytics {

// The back ends the game's start-up configuration hands the processor.
class AnalyticsManagerSettings final : public IAnalyticsManagerSettings {
public:
    const std::vector<std::shared_ptr<IAnalyticsService>>& Services() const override { return services; }
    void SetServices(std::vector<std::shared_ptr<IAnalyticsService>> value) { services = std::move(value); }

private:
    std::vector<std::shared_ptr<IAnalyticsService>> services;
};

// The analytics entry point. Untyped events go to the publisher's cloud log;
// typed events go to the processor, or wait in a stored cache
// ("analytics_cache") until it exists, also across restarts.
class AnalyticsManager final : public IAnalyticsManager {
public:
    static constexpr const char* AnalyticsCache = "analytics_cache";

    struct CachedEvent {
        const AnalyticsServiceType* type = nullptr;  // null: for every back end
        std::string eventName;
        EventParameters parameters;
    };

    // Loads the stored cache.
    AnalyticsManager();

    // The registered manager once the start-up queue made it; else null.
    static IAnalyticsManager* Instance();

    void SendEvent(const std::string& eventName, const EventParameters& parameters) override;
    void SendEvent(const AnalyticsServiceType* type, const std::string& eventName,
                   const EventParameters& parameters) override;

    const std::vector<CachedEvent>& CachedEvents() const { return cachedEvents; }

private:
    void StoreCache() const;
    std::vector<CachedEvent> cachedEvents;
};

inline auto DescribeType(Trellis::TypeTag<AnalyticsManagerSettings>) {
    return Trellis::TypeSpec<AnalyticsManagerSettings>("Modules.Analytics", "AnalyticsManagerSettings")
        .Implements<IAnalyticsManagerSettings>();
}
inline auto DescribeType(Trellis::TypeTag<AnalyticsManager>) {
    return Trellis::TypeSpec<AnalyticsManager>("Modules.Analytics", "AnalyticsManager").Implements<IAnalyticsManager>();
}
inline General::InitializationQueue::InitQueueServiceAttribute DescribeInitQueueService(
    Trellis::TypeTag<AnalyticsManager>) {
    return General::InitializationQueue::InitQueueServiceAttribute(-999, Trellis::TypeOf<IAnalyticsManager>(), {});
}

}  // namespace Modules::Analytics
