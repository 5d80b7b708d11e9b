/*
 * Gives the whales null-tolerant helpers for reaching a skeleton's state, finding its events,
 * tracing a contact to its penguin and playing a splash. None keeps state of its own, and a
 * missing input ends in a null result or in no effect.
 */
#include "world/KillerWhaleSplash.h"

#include "flight/FlyingCharacter.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "world/ParticleSystemManager.h"

namespace KillerWhaleSplash {

engine::AnimationState* StateOf(engine::SkeletonAnimation* skeleton) {
    if (!skeleton) return nullptr;
    if (!skeleton->valid()) skeleton->Initialize();
    return skeleton->state();
}

const engine::EventData* FindEvent(engine::SkeletonAnimation* skeleton, std::string_view name) {
    const auto data = skeleton ? skeleton->skeletonData() : nullptr;
    // Missing data and an empty name both give null, which callers read as an event that never
    // matches.
    return data && !name.empty() ? data->FindEvent(name) : nullptr;
}

FlyingCharacter* PenguinOf(const engine::Collider2D* collider) {
    // The touched collider may sit on a child object, so the search goes up through its parents.
    return collider ? collider->gameObject()->GetComponentInParent<FlyingCharacter>(true) : nullptr;
}

void Play(std::string_view effectName, engine::Transform* at, engine::Transform* fallback) {
    ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist();
    engine::Transform* point = at ? at : fallback;
    if (!effects || !point) return;
    effects->PlaySystemOnce(effectName, point->position(), engine::Quaternion::identity(), nullptr,
                            TransformMode::World);
}

}  // namespace KillerWhaleSplash
