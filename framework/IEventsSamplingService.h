#pragma once
#include "host/TypeInfo.h"

namespace Modules::General::Abstraction {

// The contract of the events sampling service, looked up through Services; its operations come
// with the service that implements it.
class IEventsSamplingService {
public:
    virtual ~IEventsSamplingService() = default;
};

inline auto DescribeType(Modules::Trellis::TypeTag<IEventsSamplingService>) {
    return Modules::Trellis::TypeSpec<IEventsSamplingService>("Modules.General.Abstraction", "IEventsSamplingService");
}

}  // namespace Modules::General::Abstraction
