/*
 * Supplies the back ends as a list of shared pointers, in the form IAnalyticsProcessor::Initialize
 * takes.
 */
#pragma once
#include <memory>
#include <vector>

#include "framework/IAnalyticsService.h"
#include "host/TypeInfo.h"

namespace Modules::Analytics {

// The typed back ends the analytics processor starts.
class IAnalyticsManagerSettings {
public:
    virtual ~IAnalyticsManagerSettings() = default;
    // Borrowed by reference: copy the vector to keep it beyond the settings object.
    virtual const std::vector<std::shared_ptr<IAnalyticsService>>& Services() const = 0;
};

inline auto DescribeType(Modules::Trellis::TypeTag<IAnalyticsManagerSettings>) {
    return Modules::Trellis::TypeSpec<IAnalyticsManagerSettings>("Modules.Analytics", "IAnalyticsManagerSettings");
}

}  // namespace Modules::Analytics
