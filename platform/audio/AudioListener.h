#pragma once
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

namespace engine {

// Where the game hears from: its object's position and facing.
class AudioListener : public Component {
public:
    Vector3 position() const { return transform()->position(); }
    Vector3 forward() const { return transform()->forward(); }
};

}  // namespace engine
