#include "flight/Ground.h"

#include <cmath>

#include "flight/FlyingCharacter.h"
#include "flight/Level.h"
#include "flight/LevelSettings.h"
#include "flight/LevelsManager.h"
#include "platform/core/Transform.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/BitManager.h"
#include "progression/UpgradeCollision.h"
#include "progression/UpgradeManager.h"
#include "world/Background.h"

ENGINE_REGISTER_COMPONENT(Ground);

namespace {
Level* CurrentLevel() {
    LevelsManager* levels = LevelsManager::InstanceIfExist();
    return levels ? levels->CurrentLevel() : nullptr;
}

// sign(0) is +1, so a zero component takes the minimum's size upward.
float ClampMagnitude(float value, float minimum, float maximum) {
    const float sign = value < 0.0f ? -1.0f : 1.0f;
    float size = std::max(std::abs(minimum), std::abs(value));
    size = std::min(std::abs(maximum), size);
    return sign * size;
}
}  // namespace

void Ground::Start() {
    CollidableObject::Start();
    ReadUpgrade();
    if (Level* level = CurrentLevel()) {
        if (Background* background = level->CurrentBackground()) relativeSpeed = background->DecalsSpeed();
    }
}

void Ground::OnEnable() {
    if (isSubscribed) return;
    isSubscribed = true;
    UpgradeManager::OnUpgradeLeveledUp() += {this, &Ground::UpgradeManager_OnUpgradeLeveledUp};
    FlyingCharacter::OnFlyingCharacterStateChanged() += {this, &Ground::FlyingCharacter_OnFlyingCharacterStateChanged};
    FlyingCharacter::OnRollingFallingFinished() += {this, &Ground::FlyingCharacter_OnRollingFallingFinished};
}

void Ground::OnDisable() {
    if (!isSubscribed) return;
    isSubscribed = false;
    UpgradeManager::OnUpgradeLeveledUp() -= {this, &Ground::UpgradeManager_OnUpgradeLeveledUp};
    FlyingCharacter::OnFlyingCharacterStateChanged() -= {this, &Ground::FlyingCharacter_OnFlyingCharacterStateChanged};
    FlyingCharacter::OnRollingFallingFinished() -= {this, &Ground::FlyingCharacter_OnRollingFallingFinished};
}

void Ground::UpgradeManager_OnUpgradeLeveledUp(UpgradeType type) {
    if (type == UpgradeType::GroundCollision) ReadUpgrade();
}

void Ground::ReadUpgrade() {
    UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
    currentCollisionUpgrade =
        upgrades ? dynamic_cast<UpgradeCollision*>(upgrades->GetUpgradeInfo(UpgradeType::GroundCollision)) : nullptr;
    if (!currentCollisionUpgrade) return;
    currentVelocityInfo = currentCollisionUpgrade->CurrentVelocityValue();
    float multiplier = 1.0f;
    BitManager* bits = BitManager::InstanceIfExist();
    if (bits && bits->IsBoosterAvailable(BitBoosterType::Rebound)) {
        multiplier = bits->GetBoosterMultiplier(BitBoosterType::Rebound);
    }
    currentMaxVelocity = currentVelocityInfo.maxVelocity * multiplier;
    currentVelocityCurve = nullptr;
}

float Ground::RecalculateMagnitude(float currentMagnitude, float factor) {
    if (currentCollisionUpgrade) currentMagnitude *= currentVelocityInfo.CalculateCurvedFactor(factor);
    return CollidableObject::RecalculateMagnitude(currentMagnitude, factor);
}

engine::Vector2 Ground::RecalculateFlyingVelocity(engine::Vector2 currentVelocity, float& outYVelocityChangeDuration,
                                                  engine::Vector2 additionalVelocity) {
    engine::Vector2 v =
        CollidableObject::RecalculateFlyingVelocity(currentVelocity, outYVelocityChangeDuration, additionalVelocity);
    const engine::Vector2 mn = LevelSettings::GroundMinResultVelocity();
    const engine::Vector2 mx = LevelSettings::GroundMaxResultVelocity();
    return {ClampMagnitude(v.x, mn.x, mx.x), ClampMagnitude(v.y, mn.y, mx.y)};
}

void Ground::StartDrawing(engine::Vector3) {
    if (isCollising) return;
    isCollising = true;
}

void Ground::CollidePostBegin(const CustomCollision2D& currentCollision) {
    CollidableObject::CollidePostBegin(currentCollision);
    Level* level = CurrentLevel();
    if (level && level->distance > 0.0f) StartDrawing(currentCollision.point);
}

void Ground::CollideExit(const CustomCollision2D& currentCollision) {
    if (!isForcedDrawing) isCollising = false;
    CollidableObject::CollideExit(currentCollision);
}

void Ground::FlyingCharacter_OnFlyingCharacterStateChanged(FlyingCharacter* penguin, FlyingCharacterState state) {
    if (state == FlyingCharacterState::DeathSliding) {
        isForcedDrawing = true;
        StartDrawing(penguin->CachedTransform()->position());
        return;
    }
    isCollising = false;
    isForcedDrawing = false;
}

void Ground::FlyingCharacter_OnRollingFallingFinished(FlyingCharacter* penguin) {
    isForcedDrawing = true;
    StartDrawing(penguin->CachedTransform()->position());
}

void Ground::UpdateGround(engine::Vector2) {}
