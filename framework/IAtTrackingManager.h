#pragma once
#include "host/TypeInfo.h"

namespace Modules::General::Abstraction {

// The contract of the tracking-consent manager, looked up through Services; its operations come
// with the service that implements it.
class IAtTrackingManager {
public:
    virtual ~IAtTrackingManager() = default;
};

inline auto DescribeType(Modules::Trellis::TypeTag<IAtTrackingManager>) {
    return Modules::Trellis::TypeSpec<IAtTrackingManager>("Modules.General.Abstraction", "IAtTrackingManager");
}

}  // namespace Modules::General::Abstraction
