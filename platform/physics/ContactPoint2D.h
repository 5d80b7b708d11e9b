#pragma once
#include "platform/math/Vector2.h"

namespace engine {

// One point where two 2D shapes touch: the point in world space and the
// surface normal there, of unit length.
struct ContactPoint2D {
    Vector2 point;
    Vector2 normal;
};

}  // namespace engine
