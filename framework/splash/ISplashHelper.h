#pragma once
#include <memory>

#include "platform/graphics/Texture2D.h"
#include "platform/math/Vector2.h"

namespace Modules::General::Utilities {

// Loads the package's static splash picture so a loading screen can carry on
// where the platform's splash left off.
class ISplashHelper {
public:
    virtual ~ISplashHelper() = default;

    // The on-screen size the platform shows the splash at.
    virtual engine::Vector2 SplashSize() const = 0;
    // Null when there is no picture.
    virtual std::shared_ptr<engine::Texture2D> LoadSplash() = 0;
    virtual void UnloadSplash(const std::shared_ptr<engine::Texture2D>& texture) = 0;
};

}  // namespace Modules::General::Utilities
