#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector2.h"

// Loose objects on the course moved by the parallax rule: each frame by the
// camera movement times their coefficient.
class ParallaxObjects : public engine::Component {
public:
    struct ParallaxObject {
        float speedCoefficient = 0.0f;
        engine::Ref<engine::Transform> transform;
    };

    std::vector<ParallaxObject> parallaxObjects;

    // Re-parents the transform under this object.
    void AddParallaxObject(engine::Transform* objectTransform, float speedCoefficient);
    // Whether an entry was removed (the first with that transform).
    bool RemoveParallaxObject(engine::Transform* objectTransform);
    void UpdateParallaxObjects(float deltaTime, engine::Vector2 offset);
};
