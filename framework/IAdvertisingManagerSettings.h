#pragma once
#include "host/TypeInfo.h"

namespace Modules::Advertising {

// The contract of the advertising manager's settings, looked up through Services; its operations come
// with the service that implements it.
class IAdvertisingManagerSettings {
public:
    virtual ~IAdvertisingManagerSettings() = default;
};

inline auto DescribeType(Modules::Trellis::TypeTag<IAdvertisingManagerSettings>) {
    return Modules::Trellis::TypeSpec<IAdvertisingManagerSettings>("Modules.Advertising",
                                                                   "IAdvertisingManagerSettings");
}

}  // namespace Modules::Advertising
