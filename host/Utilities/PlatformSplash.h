#pragma once
#include <cstdint>
#include <string>

namespace engine {
class Texture2D;
}

namespace Modules::Trellis::Utilities {

enum class PlatformSplashOrientation : std::int32_t { Universal = 0, Portrait = 1, Landscape = 2 };
const char* ToString(PlatformSplashOrientation orientation);

// One platform splash-image slot of the build settings.
class PlatformSplash {
public:
    PlatformSplash(std::string serializedPropertyName, std::string description, std::int32_t width, std::int32_t height,
                   std::int32_t targetDevice, PlatformSplashOrientation orientation);
    // A slot of free size.
    PlatformSplash(std::string serializedPropertyName, std::string description, std::int32_t targetDevice,
                   PlatformSplashOrientation orientation);

    const std::string Description;
    const std::string SerializedPropertyName;
    const std::int32_t Width;
    const std::int32_t Height;
    const PlatformSplashOrientation Orientation;
    const std::int32_t TargetDevice;
    // The assigned image; not owned.
    engine::Texture2D* Texture = nullptr;

    bool HasFixedSize() const { return Width > 0 && Height > 0; }
    // "Phone (1080x1920, Portrait)"; a slot with neither size nor
    // orientation keeps the description's trailing space.
    std::string ToString() const;
};

}  // namespace Modules::Trellis::Utilities
