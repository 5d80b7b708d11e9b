#pragma once
#include "platform/math/Vector2.h"

namespace Modules::General::Utilities {

// The size at which the platform shows a splash picture on this screen.
class SplashHelperUtility {
public:
    SplashHelperUtility() = delete;

    // Type 0: never enlarged; 1: fit inside the screen; 2: fill the screen.
    // Any other type throws NotImplementedException.
    static engine::Vector2 CalculateSplashSize(engine::Vector2 textureSize, int splashType);
};

}  // namespace Modules::General::Utilities
