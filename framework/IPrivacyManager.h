#pragma once
#include "host/TypeInfo.h"

namespace Modules::General::Abstraction {

// The contract of the privacy manager, looked up through Services; its operations come
// with the service that implements it.
class IPrivacyManager {
public:
    virtual ~IPrivacyManager() = default;
};

inline auto DescribeType(Modules::Trellis::TypeTag<IPrivacyManager>) {
    return Modules::Trellis::TypeSpec<IPrivacyManager>("Modules.General.Abstraction", "IPrivacyManager");
}

}  // namespace Modules::General::Abstraction
