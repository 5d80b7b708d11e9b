/*
 * Builds splash-image slots and their display text, which joins the description with a bracketed
 * part for size and orientation, each left out when it says nothing.
 */
#include "host/Utilities/PlatformSplash.h"

#include <algorithm>
#include <cctype>

namespace Modules::Trellis::Utilities {

const char* ToString(PlatformSplashOrientation orientation) {
    switch (orientation) {
        case PlatformSplashOrientation::Universal:
            return "Universal";
        case PlatformSplashOrientation::Portrait:
            return "Portrait";
        case PlatformSplashOrientation::Landscape:
            return "Landscape";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "?";
}

PlatformSplash::PlatformSplash(std::string serializedPropertyName, std::string description, std::int32_t width,
                               std::int32_t height, std::int32_t targetDevice, PlatformSplashOrientation orientation)
    : Description(std::move(description)),
      SerializedPropertyName(std::move(serializedPropertyName)),
      Width(width),
      Height(height),
      Orientation(orientation),
      TargetDevice(targetDevice) {}

// Zero width and height make HasFixedSize false, so ToString leaves the size out.
PlatformSplash::PlatformSplash(std::string serializedPropertyName, std::string description, std::int32_t targetDevice,
                               PlatformSplashOrientation orientation)
    : PlatformSplash(std::move(serializedPropertyName), std::move(description), 0, 0, targetDevice, orientation) {}

std::string PlatformSplash::ToString() const {
    std::string text;
    // An empty description counts as blank too, since all_of is true for an empty range. The
    // unsigned char parameter keeps negative char values out of isspace, where they are undefined.
    const bool blank =
        std::all_of(Description.begin(), Description.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    if (!blank) text += Description + " ";
    const bool sized = HasFixedSize();
    if (sized) text += "(" + std::to_string(Width) + "x" + std::to_string(Height);
    const bool oriented = Orientation != PlatformSplashOrientation::Universal;
    if (oriented) {
        // The orientation opens the bracket itself when no size did: Portrait without a size gives
        // "(Portrait)".
        text += sized ? ", " : "(";
        text += Utilities::ToString(Orientation);
    }
    if (sized || oriented) text += ")";
    return text;
}

}  // namespace Modules::Trellis::Utilities
