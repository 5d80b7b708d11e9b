#pragma once
#include <string>
#include <vector>

#include "flight/CollidableType.h"
#include "flight/FlyingCharacterState.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "world/ObstacleType.h"

class ObstacleGeneral;

// The penguin. What the course world, the progression and the screens use
// of it; the flight itself is filled in with the flight core.
class FlyingCharacter : public engine::Component {
public:
    // Raised at the end of every state change of the penguin.
    static engine::Event<FlyingCharacter*, FlyingCharacterState>& OnFlyingCharacterStateChanged();
    // Raised after each resolved contact.
    static engine::Event<CollidableType, CollisionReactionType>& OnCollide();

    FlyingCharacterState currentFlyingCharacterState = FlyingCharacterState::None;
    FlyingCharacterDeathType deathType = FlyingCharacterDeathType::None;
    FlyingCharacterSkinType currentFlyingCharacterSkinType = FlyingCharacterSkinType::None;
    engine::Vector2 flyingVelocity;
    // The flight forecast: a point every 0.1 s until the landing, z 0.
    std::vector<engine::Vector3> predictedCharacterPositions;

    FlyingCharacterState CurrentFlyingCharacterState() const { return currentFlyingCharacterState; }
    engine::Transform* CachedTransform() const { return transform(); }
    const std::vector<engine::Vector3>& PredictedCharacterPositions() const { return predictedCharacterPositions; }

    // Whether the penguin died of the contact with that kind.
    bool TryKillCharacter(ObstacleType killerType, engine::Vector3 collisionPoint);
    void StartDeathFalling(engine::Vector2 startVelocity, float gravityAcceleration,
                           FlyingCharacterDeathType deathType);
    void StartDeathFlagFalling(float downFlagCastellanYPosition, float duration, engine::Transform* parent);
    void StartRolling(float xVelocity, engine::Vector2 finishVelocity, int raycastMask, float fallingHeight,
                      float maxFallingVelocity, bool isFallingImmediately);
    void StartSwimming(float xVelocity, engine::Vector2 finishVelocity, float duration,
                       const engine::AnimationCurve& curve, float depth, bool canScale, ScalingType scalingType);
    void SetCharacterPositionAndFinishHim(engine::Vector3 position);
    bool IsFlyingCharacterWithRumblehornAbilityHitObstacle(const ObstacleGeneral& obstacle) const;
    void IceHoleObstacle_OnFlyingCharacterReached();
    void IceHoleObstacle_OnFlyingCharacterKilled();

    void InitFlyingCharacter(bool isFlipped);
    void UpdateFlyingCharacter(float deltaTime);
    // Own animation in place (false while an intro stand-in still shows).
    bool IsMainAnimationAvailable() const;
    void Jump(engine::Vector3 targetPosition);
    // The jump path's height timeOffset seconds after now.
    float CalculateYPositionInMomentOfFallingDown(float timeOffset) const;
    bool TryKick(engine::Vector2 velocity, bool isIdealKick);
    bool IsFartAvailable() const;
    void Fart();
    void StartAbility();
    void StopCommonAbility();
    std::string SpecialDeadAnimationName() const;
    std::string SkinAnimationName() const;

    template <class V>
    void Fields(V& v) {
        v("deathType", deathType);
    }
};
