#pragma once
#include "host/TypeInfo.h"

namespace Modules::Analytics {

// The contract of the analytics manager's settings, looked up through Services; its operations come
// with the service that implements it.
class IAnalyticsManagerSettings {
public:
    virtual ~IAnalyticsManagerSettings() = default;
};

inline auto DescribeType(Modules::Trellis::TypeTag<IAnalyticsManagerSettings>) {
    return Modules::Trellis::TypeSpec<IAnalyticsManagerSettings>("Modules.Analytics", "IAnalyticsManagerSettings");
}

}  // namespace Modules::Analytics
