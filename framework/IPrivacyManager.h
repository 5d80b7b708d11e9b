#pragma once
#include "host/TypeInfo.h"

namespace Modules::General::Abstraction {

// The contract of the privacy manager, looked up through Services.
class IPrivacyManager {
public:
    virtual ~IPrivacyManager() = default;
    // True once the player's personal data was deleted on their request.
    virtual bool WasPersonalDataDeleted() const = 0;
};

inline auto DescribeType(Modules::Trellis::TypeTag<IPrivacyManager>) {
    return Modules::Trellis::TypeSpec<IPrivacyManager>("Modules.General.Abstraction", "IPrivacyManager");
}

}  // namespace Modules::General::Abstraction
