#pragma once
#include "host/TypeInfo.h"

namespace Modules::Analytics {

// The contract of the analytics manager, looked up through Services; its operations come
// with the service that implements it.
class IAnalyticsManager {
public:
    virtual ~IAnalyticsManager() = default;
};

inline auto DescribeType(Modules::Trellis::TypeTag<IAnalyticsManager>) {
    return Modules::Trellis::TypeSpec<IAnalyticsManager>("Modules.Analytics", "IAnalyticsManager");
}

}  // namespace Modules::Analytics
