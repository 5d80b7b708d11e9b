#pragma once
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector2.h"

// The flag planted at the player's best distance. It stands on a parallax
// layer: it moves with the camera at its layer's relative speed.
class BestScoreFlag : public engine::Component {
public:
    engine::Vector2 relativeSpeed;

    engine::Vector2 RelativeSpeed() const { return relativeSpeed; }
    engine::Transform* CachedTransform() const { return transform(); }

    // Moves the flag from where it was made by xPosition * (1 - speed.x), so
    // that the layer's lag brings it to the penguin at the right distance.
    void Init(engine::Vector2 initRelativeSpeed, float xPosition);
    void UpdateFlag(engine::Vector2 flagOffset);
};
