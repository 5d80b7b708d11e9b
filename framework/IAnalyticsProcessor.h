#pragma once
#include <memory>
#include <vector>

#include "framework/IAnalyticsService.h"
#include "framework/IEventLogger.h"
#include "framework/init/InitializationStatus.h"
#include "host/TypeInfo.h"
#include "platform/core/Event.h"

namespace Modules::Analytics {

// Owns the typed back ends: starts them as a group and hands events on.
class IAnalyticsProcessor : public IEventLogger, public ITypedEventLogger {
public:
    using IEventLogger::SendEvent;
    using ITypedEventLogger::SendEvent;

    virtual engine::Event<General::ServicesInitialization::InitializationStatus>& OnInitialized() = 0;
    virtual void Initialize(const std::vector<std::shared_ptr<IAnalyticsService>>& analyticsServices) = 0;
    // The started back end of exactly that class; null otherwise.
    virtual IAnalyticsService* GetService(const AnalyticsServiceType& type) = 0;
};

inline auto DescribeType(Modules::Trellis::TypeTag<IAnalyticsProcessor>) {
    return Modules::Trellis::TypeSpec<IAnalyticsProcessor>("Modules.Analytics", "IAnalyticsProcessor");
}

}  // namespace Modules::Analytics
