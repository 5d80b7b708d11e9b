#pragma once
#include "flight/CollidableObject.h"
#include "flight/FlyingCharacterState.h"
#include "platform/math/Vector2.h"
#include "progression/UpgradeType.h"
#include "progression/VelocityInfo.h"

class FlyingCharacter;
class UpgradeCollision;

// The snow under the whole flight, inside each background. It bounces the
// penguin by the ground-collision upgrade, clamped per axis by the level.
class Ground : public CollidableObject {
public:
    UpgradeCollision* currentCollisionUpgrade = nullptr;
    // The upgrade's bounce settings, read with the upgrade so a contact copies nothing.
    VelocityInfo currentVelocityInfo;
    engine::Vector2 relativeSpeed;
    bool isCollising = false;
    bool isForcedDrawing = false;

    // Called by its background every frame with the camera movement.
    virtual void UpdateGround(engine::Vector2 offset);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void CollidePostBegin(const CustomCollision2D& currentCollision) override;
    void CollideExit(const CustomCollision2D& currentCollision) override;
    engine::Vector2 RecalculateFlyingVelocity(engine::Vector2 currentVelocity, float& outYVelocityChangeDuration,
                                              engine::Vector2 additionalVelocity) override;
    float RecalculateMagnitude(float currentMagnitude, float factor) override;

    // Opens a track at the point unless one is open.
    void StartDrawing(engine::Vector3 position);

private:
    void ReadUpgrade();
    void UpgradeManager_OnUpgradeLeveledUp(UpgradeType type);
    void FlyingCharacter_OnFlyingCharacterStateChanged(FlyingCharacter* penguin, FlyingCharacterState state);
    void FlyingCharacter_OnRollingFallingFinished(FlyingCharacter* penguin);

    bool isSubscribed = false;
};
