/*
 * Carries out the contact steps of a course object: shake and vibration first, sound afterwards,
 * and a bounce that turns a falling velocity into a rising one. Start must run before the first
 * bounce, because it sets the curve and the top speed that the bounce reads. Effects started
 * through PlayEffect are kept in a list, and PreRemove empties that list when the object leaves
 * the course. The camera, statistics, audio and level managers are optional here, and a step whose
 * manager is absent is skipped.
 */
#include "flight/CollidableObject.h"

#include <cmath>

#include "flight/AudioManager.h"
#include "flight/CameraController.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "framework/pool/ObjectPoolHelper.h"
#include "monetization/KXVibrationManager.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "progression/StatisticsManager.h"
#include "world/ParticleSystemHandler.h"
#include "world/ParticleSystemManager.h"

// The first reaction other than None is kept, so later changes to collisionAction have no effect
// once this has answered. While both are None, each call looks at the setting again.
CollisionReactionType CollidableObject::CollisionAction() {
    if (currentCollisionAction == CollisionReactionType::None) currentCollisionAction = collisionAction;
    return currentCollisionAction;
}

void CollidableObject::Start() {
    currentMaxVelocity = maxVelocity;
    // Points at this object's own curve, so edits to velocityCurve are seen at the next bounce.
    currentVelocityCurve = &velocityCurve;
}

void CollidableObject::CollidePreBegin(const CustomCollision2D&) {
    if (CameraController* camera = CameraController::InstanceIfExist()) {
        camera->ApplyShakeWithDuration(collideShakeDuration, collideShakeRadius, CameraShakeConstraints::None);
    }
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    // The vibration needs a statistics manager that allows it; without one there is none.
    if (statistics && statistics->IsVibrationAvailable()) KXVibrationManager::PlayVibration(collideVibration);
}

void CollidableObject::PlayCollideAudio() {
    if (AudioManager* audio = AudioManager::InstanceIfExist()) audio->PlayAudioWithKey(collideSoundName);
}

// The sound goes through the virtual PlayCollideAudio, so a kind can change it without replacing
// this step.
void CollidableObject::CollidePostBegin(const CustomCollision2D&) { PlayCollideAudio(); }

void CollidableObject::CollideExit(const CustomCollision2D&) {}

// Only a falling velocity bounces; a level or rising one comes back unchanged. With default angles
// and no curve, (-10, -10) gives an angle of 45 and returns (-10, 10).
engine::Vector2 CollidableObject::BaseFlyingVelocity(engine::Vector2 v) {
    if (!(v.y < 0.0f)) return v;
    float speed = v.magnitude();
    const float factor = engine::Mathf::InverseLerp(minVelocity, currentMaxVelocity, speed);
    // An attached curve with keys scales the speed; otherwise the kind's RecalculateMagnitude
    // decides it.
    if (currentVelocityCurve && currentVelocityCurve->length() > 0) {
        speed *= currentVelocityCurve->Evaluate(factor);
    } else {
        speed = RecalculateMagnitude(speed, factor);
    }
    // Adding 180 measures the angle from the -x axis, so the clamp limits how flat or steep the
    // rebound is. With the defaults, (-1, -10) measures about 84 and becomes 80, while (-10, -1)
    // measures about 6 and becomes 10.
    const float angle =
        engine::Mathf::Clamp(std::atan2(v.y, v.x) * engine::Mathf::Rad2Deg + 180.0f, minAngle, maxAngle);
    const float radians = angle * engine::Mathf::Deg2Rad;
    return {-std::cos(radians) * speed, std::sin(radians) * speed};
}

engine::Vector2 CollidableObject::RecalculateFlyingVelocity(engine::Vector2 currentVelocity,
                                                            float& outYVelocityChangeDuration, engine::Vector2) {
    // The duration is written even when the velocity comes back unchanged.
    outYVelocityChangeDuration = yVelocityChangeDuration;
    return BaseFlyingVelocity(currentVelocity);
}

ParticleSystemHandler* CollidableObject::PlayEffect(const std::string& effectKey, bool isLoop, engine::Vector3 position,
                                                    engine::Quaternion rotation, engine::Transform* parent,
                                                    TransformMode transformMode) {
    ParticleSystemHandler* handler =
        ParticleSystemManager::Instance()->CreateSystem(effectKey, isLoop, position, rotation, parent, transformMode);
    // Without a handler nothing is listed, and the caller gets null.
    if (!handler) return nullptr;
    handler->CachedTransform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    handler->Play(true);
    // Listing the handler is what lets PreRemove give it back to the pool.
    particleEffectsHandlers.emplace_back(handler);
    return handler;
}

void CollidableObject::PreRemove() {
    Level* level = LevelsManager::InstanceIfExist() ? LevelsManager::InstanceIfExist()->CurrentLevel() : nullptr;
    for (const auto& handler : particleEffectsHandlers) {
        if (!handler) continue;
        // The transform is fetched before the handler goes back to the pool, since the level still
        // has to drop it from its parallax objects.
        engine::Transform* effectTransform = handler->CachedTransform();
        Modules::General::Obsolete::ObjectPoolHelper::ReturnToPool(handler->gameObject());
        if (level) level->RemoveParallaxObject(effectTransform);
    }
    // Clearing the list keeps a second call from returning the same effects twice.
    particleEffectsHandlers.clear();
}
