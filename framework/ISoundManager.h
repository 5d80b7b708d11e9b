#pragma once
#include "host/TypeInfo.h"

namespace Modules::Sound {

// The contract of the sound manager, looked up through Services; its operations come
// with the service that implements it.
class ISoundManager {
public:
    virtual ~ISoundManager() = default;
};

inline auto DescribeType(Modules::Trellis::TypeTag<ISoundManager>) {
    return Modules::Trellis::TypeSpec<ISoundManager>("Modules.Sound", "ISoundManager");
}

}  // namespace Modules::Sound
