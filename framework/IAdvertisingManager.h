#pragma once
#include "host/TypeInfo.h"

namespace Modules::Advertising {

// The contract of the advertising manager, looked up through Services; its operations come
// with the service that implements it.
class IAdvertisingManager {
public:
    virtual ~IAdvertisingManager() = default;
};

inline auto DescribeType(Modules::Trellis::TypeTag<IAdvertisingManager>) {
    return Modules::Trellis::TypeSpec<IAdvertisingManager>("Modules.Advertising", "IAdvertisingManager");
}

}  // namespace Modules::Advertising
