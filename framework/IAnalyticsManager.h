#pragma once
#include "framework/IEventLogger.h"
#include "host/TypeInfo.h"

namespace Modules::Analytics {

// The analytics entry point: untyped events and events for one back end.
class IAnalyticsManager : public IEventLogger, public ITypedEventLogger {
public:
    using IEventLogger::SendEvent;
    using ITypedEventLogger::SendEvent;
};

inline auto DescribeType(Modules::Trellis::TypeTag<IAnalyticsManager>) {
    return Modules::Trellis::TypeSpec<IAnalyticsManager>("Modules.Analytics", "IAnalyticsManager");
}

}  // namespace Modules::Analytics
