#pragma once
#include <string>
#include <vector>

#include "host/TypeInfo.h"

namespace Modules::General::Abstraction {

// Blocks analytics events by name while its blocking is on.
class IEventsSamplingService {
public:
    virtual ~IEventsSamplingService() = default;
    virtual bool IsBlockingEventsEnabled() const = 0;
    virtual std::vector<std::string> BlockedEventsList() const = 0;
};

inline auto DescribeType(Modules::Trellis::TypeTag<IEventsSamplingService>) {
    return Modules::Trellis::TypeSpec<IEventsSamplingService>("Modules.General.Abstraction", "IEventsSamplingService");
}

}  // namespace Modules::General::Abstraction
