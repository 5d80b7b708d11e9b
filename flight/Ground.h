#pragma once
#include "flight/CollidableObject.h"
#include "platform/math/Vector2.h"

// The ground inside a background. Only its per-frame step so far.
class Ground : public CollidableObject {
public:
    // Called by its background every frame with the camera movement.
    virtual void UpdateGround(engine::Vector2 offset);
};
