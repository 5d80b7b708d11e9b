#pragma once
#include "host/TypeInfo.h"

namespace Modules::General::Abstraction {

// The contract of the framework statistics and settings service, looked up through Services; its operations come
// with the service that implements it.
class IStatisticsManager {
public:
    virtual ~IStatisticsManager() = default;
};

inline auto DescribeType(Modules::Trellis::TypeTag<IStatisticsManager>) {
    return Modules::Trellis::TypeSpec<IStatisticsManager>("Modules.General.Abstraction", "IStatisticsManager");
}

}  // namespace Modules::General::Abstraction
