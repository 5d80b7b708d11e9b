#pragma once
#include "host/TypeInfo.h"

namespace Modules::General::Abstraction {

// The contract of the A/B test service, looked up through Services; its operations come
// with the service that implements it.
class IAbTestService {
public:
    virtual ~IAbTestService() = default;
};

inline auto DescribeType(Modules::Trellis::TypeTag<IAbTestService>) {
    return Modules::Trellis::TypeSpec<IAbTestService>("Modules.General.Abstraction", "IAbTestService");
}

}  // namespace Modules::General::Abstraction
