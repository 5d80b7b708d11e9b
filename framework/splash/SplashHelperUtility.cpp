/*
 * Scales a picture to the screen by dividing both sides by one shared ratio, which keeps its
 * proportions.
 */
#include "framework/splash/SplashHelperUtility.h"

#include <algorithm>

#include "platform/camera/Screen.h"
#include "platform/core/Exceptions.h"
#include "platform/format/Format.h"

namespace Modules::General::Utilities {

engine::Vector2 SplashHelperUtility::CalculateSplashSize(engine::Vector2 textureSize, int splashType) {
    const float widthRatio = textureSize.x / static_cast<float>(engine::Screen::width());
    const float heightRatio = textureSize.y / static_cast<float>(engine::Screen::height());
    float ratio = 1.0f;
    switch (splashType) {
        case 0:
            // On a 1000 x 1000 screen, 2000 x 1000 gives ratios 2 and 1, so the result is 1000 x
            // 500; 500 x 500 stays as it is because of the 1.
            ratio = std::max({widthRatio, heightRatio, 1.0f});
            break;
        case 1:
            ratio = std::max(widthRatio, heightRatio);
            break;
        case 2:
            // With the same 2000 x 1000 picture the ratio is 1, so the width runs past the screen.
            ratio = std::min(widthRatio, heightRatio);
            break;
        default:
            throw engine::NotImplementedException(
                engine::Format("Splash type with value {0} not implemented!", splashType));
    }
    return {textureSize.x / ratio, textureSize.y / ratio};
}

}  // namespace Modules::General::Utilities
