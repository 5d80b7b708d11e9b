/*
 * Moves a fish along the line between two transforms and reports when a rush has arrived. Prepare
 * picks a size and takes a trail effect; Move sets the end points, duration and animation;
 * UpdatePiranha then advances the movement by the time it is given. A patrol swaps its ends and
 * goes on, while a rush raises OnPiranhaReached and later OnPiranhaKilled.
 */
#include "world/Piranha.h"

#include <cmath>

#include "platform/anim/AnimationState.h"
#include "platform/core/Random.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/resources/ComponentRegistry.h"
#include "world/ParticleSystemHandler.h"
#include "world/ParticleSystemManager.h"

ENGINE_REGISTER_COMPONENT(Piranha);

void Piranha::Prepare() {
    size = engine::Random::Range(minSize, maxSize);
    isPenguinTransformReached = false;
    // Returns the trail of an earlier use first; overwriting the reference would leave that copy
    // outside its pool.
    Release();
    ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist();
    engine::Transform* parent = trailTransform ? trailTransform.get() : transform();
    if (effects) {
        trailHandler = effects->CreateSystem(TrailEffectName, true, {}, engine::Quaternion::identity(), parent,
                                             TransformMode::Local);
    }
}

void Piranha::Release() {
    if (ParticleSystemHandler* trail = trailHandler.get()) ParticleSystemPoolHelper::ReturnToPool(trail);
    // Cleared so that a second Release does nothing, as the pool may by then have given the copy
    // to someone else.
    trailHandler = nullptr;
}

void Piranha::OnDestroy() { Release(); }

void Piranha::SetLoopedAnimation(const std::string& name) {
    engine::AnimationState* state = piranhaAnimation ? piranhaAnimation->state() : nullptr;
    if (state && !name.empty()) state->SetAnimation(0, name, true);
}

void Piranha::Move(engine::Transform* beginMovementTransform, engine::Transform* endMovementTransform,
                   bool isMovingForward, bool isMovingKilling, float movementTime) {
    if (beginMovementTransform) beginTransform = beginMovementTransform;
    if (endMovementTransform) endTransform = endMovementTransform;
    if (isMovingForward) {
        if (!swimmingAnimations.empty()) {
            SetLoopedAnimation(swimmingAnimations[static_cast<std::size_t>(
                engine::Random::Range(0, static_cast<int>(swimmingAnimations.size())))]);
        }
    } else {
        SetLoopedAnimation(killingSlowAnimation);
    }
    isTurningAvailable = isMovingForward;
    currentMovementTime = 0.0f;
    // A patrol draws its own duration and ignores movementTime.
    totalMovementTime =
        isMovingForward ? engine::Random::Range(minSwimmingDuration, maxSwimmingDuration) : movementTime;
    isRotatable = isMovingKilling;
}

void Piranha::UpdatePiranha(float deltaTime) {
    engine::Transform* begin = beginTransform.get();
    engine::Transform* end = endTransform.get();
    if (!begin || !end) return;
    if (currentMovementTime < totalMovementTime) {
        currentMovementTime += deltaTime;
        // Both points are read anew each frame, so the path follows a moving target. After 0.5 s
        // of a 2 s movement the fish is a quarter of the way along.
        const engine::Vector3 from = begin->position();
        const engine::Vector3 to = end->position();
        const engine::Vector3 d = to - from;
        transform()->SetPosition(from + d * (currentMovementTime / totalMovementTime));
        if (isRotatable) {
            transform()->SetEulerAngles({0.0f, 0.0f, std::atan2(d.y, d.x) * engine::Mathf::Rad2Deg});
        }
        if (isRotatable || isTurningAvailable) {
            // The art faces left, so x is mirrored to swim right. A rotated fish is mirrored
            // throughout and turned by its angle: heading straight left, 180 degrees would put it
            // upside down, and the negative y scale rights it.
            const float sx = (from.x < to.x || isRotatable) ? -1.0f : 1.0f;
            const float sy = (isRotatable && from.x >= to.x) ? -1.0f : 1.0f;
            transform()->SetLocalScale({sx * size, sy * size, size});
        }
        return;
    }
    if (isTurningAvailable) {
        beginTransform = end;
        endTransform = begin;
        currentMovementTime = 0.0f;
        totalMovementTime = engine::Random::Range(minSwimmingDuration, maxSwimmingDuration);
        return;
    }
    if (!isPenguinTransformReached) {
        // Set before the event, so the next finished movement ends in OnPiranhaKilled. If a
        // listener starts another rush here, that one plays out first. Only Prepare clears the
        // flag.
        isPenguinTransformReached = true;
        SetLoopedAnimation(killingFastAnimation);
        OnPiranhaReached();
        return;
    }
    OnPiranhaKilled();
}
