#pragma once
#include "platform/math/Color.h"

namespace engine {

// The scene's render settings: its ambient light colour (tweened by the
// toolkit; the 2D drawing here is unlit and does not read it).
class RenderSettings {
public:
    static Color ambientLight();
    static void SetAmbientLight(Color color);
    static constexpr Color kDefaultAmbientLight{0.2f, 0.2f, 0.2f, 1.0f};
};

}  // namespace engine
