#pragma once
#include "host/TypeInfo.h"

namespace Modules::General::Abstraction {

// The contract of the system dialogs service, looked up through Services; its operations come
// with the service that implements it.
class ISystemPopupService {
public:
    virtual ~ISystemPopupService() = default;
};

inline auto DescribeType(Modules::Trellis::TypeTag<ISystemPopupService>) {
    return Modules::Trellis::TypeSpec<ISystemPopupService>("Modules.General.Abstraction", "ISystemPopupService");
}

}  // namespace Modules::General::Abstraction
