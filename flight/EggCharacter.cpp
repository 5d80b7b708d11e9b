/*
 * Moves an egg along a falling path and plays its animations. Init picks a random opening
 * animation, sets the start velocity and turns movement on; UpdateEggCharacter then advances the
 * egg until it reaches y 0. When the opening animation completes, the handler attached in OnEnable
 * starts a looping idle one, so the component must be enabled for that change to happen.
 */
#include "flight/EggCharacter.h"

#include "framework/CustomDebug.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/resources/ComponentRegistry.h"
#include "world/ParticleSystemManager.h"

ENGINE_REGISTER_COMPONENT(EggCharacter);

void EggCharacter::OnEnable() {
    engine::SkeletonAnimation* skeleton = eggAnimation.get();
    // The animation state is needed before a handler can be added. If it is not ready, the flag
    // stays false and the next enable tries again.
    if (isCompleteAttached || !skeleton || !skeleton->Initialize() || !skeleton->state()) return;
    skeleton->state()->Complete += {this, &EggCharacter::EggAnimation_State_Complete};
    isCompleteAttached = true;
}

void EggCharacter::OnDisable() {
    // Removes the handler only if it was added, which keeps the pair balanced over repeated
    // enabling and disabling.
    if (!isCompleteAttached) return;
    isCompleteAttached = false;
    engine::SkeletonAnimation* skeleton = eggAnimation.get();
    if (skeleton && skeleton->state())
        skeleton->state()->Complete -= {this, &EggCharacter::EggAnimation_State_Complete};
}

// Plays one of the names at random on track 0. The cache is filled on the first call with a ready
// skeleton and spares later lookups.
void EggCharacter::PlayRandom(const std::vector<std::string>& names, AnimationMap& cache, bool loop) {
    if (names.empty()) return;
    engine::SkeletonAnimation* skeleton = eggAnimation.get();
    const bool ready = skeleton && skeleton->Initialize() && skeleton->state();
    if (cache.empty() && ready) {
        const auto data = skeleton->skeletonData();
        for (const std::string& name : names) {
            // A name missing from the skeleton data is stored as null, so it is later skipped
            // without a warning.
            if (!cache.contains(name)) cache.emplace(name, data ? data->FindAnimation(name) : nullptr);
        }
    }
    // The upper bound has to be exclusive: three names give index 0, 1 or 2. A name listed twice
    // is twice as likely.
    const std::string& name = names[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(names.size())))];
    const auto it = cache.find(name);
    // Reached when the cache could not be filled because the skeleton was not ready.
    if (it == cache.end()) {
        CustomDebug::LogWarning("Can't find animation by name " + name);
        return;
    }
    if (it->second && ready) skeleton->state()->SetAnimation(0, it->second, loop);
}

void EggCharacter::Init(bool isFlipped) {
    PlayRandom(initAnimationsNames, cachedInitAnimations, false);
    engine::SkeletonAnimation* skeleton = eggAnimation.get();
    // Read after PlayRandom, so it holds the animation just started; the completion handler
    // compares against it.
    currentInitAnimationName = skeleton ? skeleton->AnimationName(0) : std::string{};
    const float y = transform()->position().y;
    // The start speed depends on the current height, so the egg has to be placed before Init is
    // called.
    flyingVelocity = {defaultXSpeed, -(y / TIME_BEFORE_LANDING + gravityAcceleration * TIME_BEFORE_LANDING)};
    if (isFlipped) {
        flyingVelocity.x = -flyingVelocity.x;
        if (skeleton && skeleton->skeleton()) skeleton->skeleton()->SetFlipX(true);
    }
    isNeedMoving = true;
}

void EggCharacter::UpdateEggCharacter(float dt) {
    if (!isNeedMoving) return;
    engine::Transform* t = transform();
    // The position uses the old velocity plus half the acceleration term, and the velocity changes
    // afterwards. From rest, with an acceleration of -10 and a dt of 0.5, the egg drops 1.25 and
    // its speed becomes -5.
    t->SetPosition(t->position() + engine::Vector3{flyingVelocity.x * dt,
                                                   flyingVelocity.y * dt + gravityAcceleration * dt * dt / 2.0f, 0.0f});
    flyingVelocity.y += gravityAcceleration * dt;
    if (t->position().y <= 0.0f) {
        // Stopping here also makes the landing effect play only once per Init.
        isNeedMoving = false;
        if (ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist()) {
            effects->PlaySystemOnce("FxPenguinCollision", {0.0f, 0.0f, 0.0f}, engine::Quaternion::identity(), t,
                                    TransformMode::Local);
        }
    }
}

void EggCharacter::EggAnimation_State_Complete(engine::TrackEntry* entry) {
    if (!entry || !entry->animation() || currentInitAnimationName.empty()) return;
    // Only the opening animation leads to the idle one. Completions of an idle animation with
    // another name are ignored, so its loop is not restarted.
    if (entry->animation()->name() != currentInitAnimationName) return;
    PlayRandom(idleAnimationsNames, cachedIdleAnimations, true);
}
