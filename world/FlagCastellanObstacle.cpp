#include "world/FlagCastellanObstacle.h"

#include <algorithm>

#include "flight/FlyingCharacter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(FlagCastellanObstacle);

// A hit at the foot, below it or with a zero setting would give a slide
// that never moves, and the run would never end: the time is kept within
// one frame and the full slide; a pole of no height takes the full time.
float FlagCastellanObstacle::SlipDurationAt(float characterY) const {
    const float full = std::max(flyingCharacterSlipDuration, MinSlipDuration);
    if (!downFlagTransform || !upFlagTransform) return full;
    const float down = downFlagTransform->position().y;
    const float height = upFlagTransform->position().y - down;
    if (height == 0.0f) return full;
    return std::clamp(flyingCharacterSlipDuration * (characterY - down) / height, MinSlipDuration, full);
}

void FlagCastellanObstacle::CollidePreBegin(const CustomCollision2D& currentCollision) {
    AnimatedObstacle::CollidePreBegin(currentCollision);
    currentFlyingCharacterSlipDuration = currentCollision.otherCollider
                                             ? SlipDurationAt(currentCollision.otherCollider->transform()->position().y)
                                             : std::max(flyingCharacterSlipDuration, MinSlipDuration);
    FlyingCharacter* penguin = FlyingCharacterOf(currentCollision);
    if (!penguin || !downFlagTransform) return;
    if (!penguin->TryKillCharacter(ObstacleType::FlagCastellan, downFlagTransform->position())) return;
    engine::Transform* parent = obstacleAnimation ? obstacleAnimation->transform() : transform();
    penguin->StartDeathFlagFalling(downFlagTransform->localPosition().y, currentFlyingCharacterSlipDuration, parent);
}
