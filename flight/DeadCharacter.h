#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

// A dead penguin of an earlier run lying on the course. Filled in with the flight core.
class DeadCharacter : public engine::Component {
public:
    // The flying penguin hit this dead penguin.
    static engine::Event<DeadCharacter*>& OnDeadFlyingCharacterRemoved();

    void Init(engine::Vector2 relativeSpeed, float xPosition);
    void UpdateDeadCharacter(engine::Vector3 offset, float cameraLeftX, float cameraRightX);
};
