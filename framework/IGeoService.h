#pragma once
#include <memory>

#include "framework/IStatisticsManager.h"
#include "host/TypeInfo.h"
#include "platform/core/Delegate.h"

namespace Modules::Utilities {

// Finds the player's country once and keeps it in the statistics service.
class IGeoService {
public:
    virtual ~IGeoService() = default;
    // onComplete(true) when the country is known or the service answered.
    virtual void Initialize(std::shared_ptr<General::Abstraction::IStatisticsManager> statisticsManager,
                            engine::Action<bool> onComplete) = 0;
};

inline auto DescribeType(Modules::Trellis::TypeTag<IGeoService>) {
    return Modules::Trellis::TypeSpec<IGeoService>("Modules.Utilities", "IGeoService");
}

}  // namespace Modules::Utilities
