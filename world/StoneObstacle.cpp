/*
 * Decides what happens when a flying character hits the stone. A fiery one destroys it: an effect
 * is played and the object is switched off. Otherwise the character is offered a death at the
 * point StickPoint computes on the slope, and only a StoneStick death brings the effect, the
 * changed sprite and the sound. PreRemove puts the first sprite back.
 */
#include "world/StoneObstacle.h"

#include <algorithm>

#include "flight/AudioManager.h"
#include "flight/FlyingCharacter.h"
#include "flight/Level.h"
#include "framework/CustomDebug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/resources/ComponentRegistry.h"
#include "world/CourseContext.h"
#include "world/ParticleSystemHandler.h"

ENGINE_REGISTER_COMPONENT(StoneObstacle);

engine::Vector3 StoneObstacle::StickPoint(engine::Vector3 contact) const {
    // Without both slope points there is no line to project on, so the contact is used as it is.
    if (!minStoneCollisionTransform || !maxStoneCollisionTransform) return contact;
    const engine::Vector3 a = minStoneCollisionTransform->position();
    const engine::Vector3 b = maxStoneCollisionTransform->position();
    const bool vertical = engine::Mathf::Approximately(a.x, b.x);
    const bool flat = engine::Mathf::Approximately(a.y, b.y);
    // Only a warning: the code below still handles both cases, avoiding a division by zero.
    if (vertical || flat) {
        CustomDebug::LogWarning("Stone slope points share an axis in " + gameObject()->name());
    }
    // A flat slope keeps the contact's own height; otherwise the height is limited to the
    // segment's range.
    const float y = flat ? contact.y : std::clamp(contact.y, std::min(a.y, b.y), std::max(a.y, b.y));
    float x = contact.x;
    if (vertical) {
        x = a.x;
    } else if (!flat) {
        const float k = (b.y - a.y) / (b.x - a.x);
        // Solves the line equation for x. With a = (0, 0), b = (2, 4) and a contact height of 3, k
        // is 2, the intercept is 0 and x is 1.5.
        x = (y - (b.y - b.x * k)) / k;
    }
    // On a flat slope x is still the contact's, so this clamp is what keeps it between the two
    // points.
    return {std::clamp(x, std::min(a.x, b.x), std::max(a.x, b.x)), y, contact.z};
}

void StoneObstacle::CollidePreBegin(const CustomCollision2D& currentCollision) {
    ObstacleGeneral::CollidePreBegin(currentCollision);
    FlyingCharacter* penguin = FlyingCharacterOf(currentCollision);
    if (!penguin) return;
    Level* level = CourseContext::CurrentLevel();
    if (currentCollision.isFlyingCharacterFiery) {
        // Not under the stone: the stone is switched off at once and would hide it.
        ParticleSystemHandler* handler = PlayEffect(DestructionEffectName, false, currentCollision.point,
                                                    engine::Quaternion::identity(), nullptr, TransformMode::World);
        if (level && handler) level->AddParallaxObject(handler->CachedTransform());
        gameObject()->SetActive(false);
        return;
    }
    // The order matters: DeathType is read only after the kill has succeeded, so an earlier death
    // is not taken for this one.
    if (!penguin->TryKillCharacter(ObstacleType::Stone, StickPoint(currentCollision.point)) ||
        penguin->DeathType() != FlyingCharacterDeathType::StoneStick) {
        return;
    }
    PlayEffect(CollisionEffectName, false, currentCollision.point, engine::Quaternion::identity(), transform(),
               TransformMode::World);
    if (stoneSprite) stoneSprite->SetSprite(collidedStoneSpriteName);
    if (AudioManager* audio = AudioManager::InstanceIfExist()) audio->PlayAudioWithKey("stone_collision");
}

engine::Vector2 StoneObstacle::RecalculateFlyingVelocity(engine::Vector2 currentVelocity,
                                                         float& outYVelocityChangeDuration, engine::Vector2) {
    outYVelocityChangeDuration = -1.0f;
    return currentVelocity;
}

void StoneObstacle::PreRemove() {
    if (stoneSprite) stoneSprite->SetSprite(initialStoneSpriteName);
    ObstacleGeneral::PreRemove();
}
