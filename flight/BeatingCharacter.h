#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

// The bear. Filled in with the flight core.
class BeatingCharacter : public engine::Component {
public:
    // The bat's hit frame.
    static engine::Event<>& OnBeat();

    bool isIdealKick = false;

    void InitCharacter();
    // Own animation in place (false while an intro stand-in still shows).
    bool IsMainAnimationAvailable() const;
    engine::Vector3 TutorialPosition() const;
    void BeatStart();
    void Beat(float flyingCharacterYPosition);
    // False when the swing misses the penguin.
    bool CalculateBeatVelocity(engine::Vector3 flyingCharacterPosition, engine::Vector2& velocity);
    void UpdateBeatingCharacter(float deltaTime, engine::Vector3 offset, float cameraRightX, bool isFlying);
};
