#pragma once
#include "host/TypeInfo.h"

namespace Modules::Analytics {

// The contract of the analytics processor, looked up through Services; its operations come
// with the service that implements it.
class IAnalyticsProcessor {
public:
    virtual ~IAnalyticsProcessor() = default;
};

inline auto DescribeType(Modules::Trellis::TypeTag<IAnalyticsProcessor>) {
    return Modules::Trellis::TypeSpec<IAnalyticsProcessor>("Modules.Analytics", "IAnalyticsProcessor");
}

}  // namespace Modules::Analytics
