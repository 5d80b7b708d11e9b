#pragma once
#include <string>
#include <vector>

#include "flight/CollidableObject.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Object.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider2D.h"
#include "world/BackgroundOffsetMultiplierSetting.h"
#include "world/ObstacleType.h"

class DeadCharacter;
class FlyingCharacter;

// The base of every course obstacle: placement against a right-hand bound,
// the move with the ground decals, visibility by distance to the camera, the
// bounce with a push and bounds, the result board's landing and the random
// gap before the next obstacle.
class ObstacleGeneral : public CollidableObject {
public:
    static constexpr const char* ObstacleTypeField = "obstacleType";
    static constexpr float MAX_DISTANCE_BETWEEN_OBSTACLE_AND_CAMERA = 500.0f;

    engine::Vector2 speedIncreasingVector;
    bool isSpeedIncreasingAffectedByUpgrade = false;
    engine::Vector2 minResultVelocity;
    engine::Ref<engine::Collider2D> obstacleCollider;
    float leftBorderOffset = 0.0f;
    float rightBorderOffset = 0.0f;
    float leftBorderOffsetQuorrintMode = 0.0f;
    float leftBorderMaxOffsetQuorrintMode = 0.0f;
    engine::AnimationCurve leftBorderOffsetFactorCurve;
    engine::Vector2 maxResultVelocity;
    ObstacleType obstacleType = ObstacleType::None;
    float leftColliderBorderOffset = 0.0f;
    float rightColliderBorderOffset = 0.0f;
    float positiveColliderYPosition = 0.0f;
    bool canPlayEffectOnResult = false;
    bool canDisableObstacle = false;
    engine::Ref<engine::Transform> resultDestructionTransform;
    std::string resultDestructionEffectName;
    std::vector<BackgroundOffsetMultiplierSetting> backgroundOffsetMultipliersSettings;

    // Run state.
    bool isBoardListenerAdded = false;
    engine::Vector2 relativeSpeed;
    engine::Vector2 currentSpeedIncreasingVector;
    bool isObstacleActive = false;
    bool isCollidableAvailible = false;
    float obstacleBorderHalfLenght = 0.0f;

    ObstacleType GetObstacleType() const { return obstacleType; }
    float PositiveColliderYPosition() const { return positiveColliderYPosition; }
    float LeftBorderOffset() const { return leftBorderOffset; }
    float RightBorderOffset() const { return rightBorderOffset; }
    engine::Transform* CachedTransform() const { return transform(); }
    engine::Vector3 LeftObstaclePosition() const;
    engine::Vector3 RightObstaclePosition() const;
    float LeftColliderXPosition() const;
    float RightColliderXPosition() const;
    // Where the next obstacle goes; every read draws a new random gap.
    engine::Vector3 LeftObstaclePositionQuorrintMode() const;
    engine::Vector2 CurrentSpeedIncreasingVector() const;
    void SetCurrentSpeedIncreasingVector(engine::Vector2 value) { currentSpeedIncreasingVector = value; }
    bool IsObstacleActive() const { return isObstacleActive; }
    void SetIsObstacleActive(bool value);

    void CollidePostBegin(const CustomCollision2D& currentCollision) override;
    engine::Vector2 RecalculateFlyingVelocity(engine::Vector2 currentVelocity, float& outYVelocityChangeDuration,
                                              engine::Vector2 additionalVelocity) override;

    // Activation: listens to the board landing (once, kept while pooled, so a
    // reused obstacle adds no listener; the handler checks activity).
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    virtual void Init(engine::Vector3 position, float maxRightBoundXPosition);
    virtual void UpdateObstacle(float deltaTime, float distance, engine::Vector2 currentFlyingCharacterPosition,
                                float leftCameraXPosition, engine::Vector2 currentFlyingCharacterVelocity);
    virtual bool CanTutorialCollide() { return isCollidableAvailible; }
    virtual void RecalculateDeadFlyingCharacterPosition(DeadCharacter* deadCharacter);
    virtual void Level_OnBoardEndFalling(float leftBorderPosition, float rightBorderPosition);

    template <class V>
    void Fields(V& v) {
        CollidableObject::Fields(v);
        v("speedIncreasingVector", speedIncreasingVector);
        v("isSpeedIncreasingAffectedByUpgrade", isSpeedIncreasingAffectedByUpgrade);
        v("minResultVelocity", minResultVelocity);
        v("obstacleCollider", obstacleCollider);
        v("leftBorderOffset", leftBorderOffset);
        v("rightBorderOffset", rightBorderOffset);
        v("leftBorderOffsetQuorrintMode", leftBorderOffsetQuorrintMode);
        v("leftBorderMaxOffsetQuorrintMode", leftBorderMaxOffsetQuorrintMode);
        v("leftBorderOffsetFactorCurve", leftBorderOffsetFactorCurve);
        v("maxResultVelocity", maxResultVelocity);
        v(ObstacleTypeField, obstacleType);
        v("leftColliderBorderOffset", leftColliderBorderOffset);
        v("rightColliderBorderOffset", rightColliderBorderOffset);
        v("positiveColliderYPosition", positiveColliderYPosition);
        v("canPlayEffectOnResult", canPlayEffectOnResult);
        v("canDisableObstacle", canDisableObstacle);
        v("resultDestructionTransform", resultDestructionTransform);
        v("resultDestructionEffectName", resultDestructionEffectName);
        v("backgroundOffsetMultipliersSettings", backgroundOffsetMultipliersSettings);
    }

protected:
    // The penguin among the parents of the contact's other collider, or null.
    static FlyingCharacter* FlyingCharacterOf(const CustomCollision2D& collision);
    static bool IsFlyingState(const FlyingCharacter& penguin);
    // Whether the board's span [left, right] holds the left or the right edge.
    bool IsEdgeUnderBoard(float leftBorderPosition, float rightBorderPosition) const;
};
