/*
 * Plays the character's particle trails and lets priority decide which one shows. CreateTrails has
 * to run first, because it fills the lookup by type that the play and stop calls depend on. The
 * helper tracks the current trail, while each trail owns the handle to its effect and its active
 * flag.
 */
#include "flight/FlyingCharacterTrails.h"

#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "world/ParticleSystemHandler.h"
#include "world/ParticleSystemManager.h"

void FlyingCharacterTrailInfo::PlayTrail() {
    // The effect is made only when the handle is empty, so later plays reuse it. If there is no
    // particle manager, the handle stays empty and the next play tries again.
    if (!particleSystemHandler) {
        if (ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist()) {
            particleSystemHandler =
                effects->CreateSystem(trailName, isNeedLoop, {0.0f, 0.0f, 0.0f}, engine::Quaternion::identity(),
                                      parentTransform.get(), TransformMode::Local);
        }
    }
    if (ParticleSystemHandler* handler = particleSystemHandler.get()) {
        handler->gameObject()->SetActive(true);
        handler->Play(true);
    }
    // Set even when no effect could be made, so the flag records the request and not what is
    // visible.
    isActive = true;
}

void FlyingCharacterTrailInfo::StopPlayTrail(bool isNeedDisableTrailObject) {
    if (ParticleSystemHandler* handler = particleSystemHandler.get()) {
        handler->Stop();
        // Both the trail's own setting and the caller must agree before the object is switched
        // off; otherwise only the effect stops.
        if (canDisableTrail && isNeedDisableTrailObject) handler->gameObject()->SetActive(false);
    }
    isActive = false;
}

void FlyingCharacterTrailInfo::ReleaseTrail() {
    if (ParticleSystemHandler* handler = particleSystemHandler.get()) {
        handler->Stop();
        handler->Clear();
        ParticleSystemPoolHelper::ReturnToPool(handler);
    }
    // Dropping the handle after the return to the pool keeps a later play from driving a pooled
    // effect; it creates a new one instead.
    particleSystemHandler.Reset();
    isActive = false;
}

void FlyingCharacterTrailsHelper::CreateTrails() {
    trailsDictionary.clear();
    // A trail left current from before would outrank every lower one.
    currentActiveTrailInfo = nullptr;
    for (FlyingCharacterTrailInfo& trail : trails) {
        // Playing and stopping at once creates the effect up front, so the first real play does
        // not have to.
        trail.PlayTrail();
        trail.StopPlayTrail(true);
        // The map points into the vector. If two trails share a type, the later one wins.
        trailsDictionary[trail.trailType] = &trail;
    }
}

FlyingCharacterTrailInfo* FlyingCharacterTrailsHelper::Find(FlyingCharacterTrailType trailType) const {
    auto it = trailsDictionary.find(trailType);
    return it == trailsDictionary.end() ? nullptr : it->second;
}

bool FlyingCharacterTrailsHelper::IsTrailActive(FlyingCharacterTrailType trailType) const {
    const FlyingCharacterTrailInfo* trail = Find(trailType);
    return trail && trail->isActive;
}

void FlyingCharacterTrailsHelper::PlayTrail(FlyingCharacterTrailType trailType, bool isNeedDisableCurrentTrailObject) {
    FlyingCharacterTrailInfo* trail = Find(trailType);
    if (!trail) return;
    // Equal priority replaces the current trail: with 5 playing, a request of 3 is ignored and one
    // of 5 takes over. Asking for the current trail again stops and restarts it.
    if (currentActiveTrailInfo && trail->priority < currentActiveTrailInfo->priority) return;
    if (currentActiveTrailInfo && currentActiveTrailInfo->isActive)
        currentActiveTrailInfo->StopPlayTrail(isNeedDisableCurrentTrailObject);
    currentActiveTrailInfo = trail;
    trail->PlayTrail();
}

void FlyingCharacterTrailsHelper::StopPlayTrail(FlyingCharacterTrailType trailType, bool isNeedDisableTrailObject) {
    FlyingCharacterTrailInfo* trail = Find(trailType);
    if (!trail || !trail->isActive) return;
    trail->StopPlayTrail(isNeedDisableTrailObject);
    // The slot is freed only if it holds this trail, so stopping another one leaves the current
    // trail in charge.
    if (trail == currentActiveTrailInfo) currentActiveTrailInfo = nullptr;
}

void FlyingCharacterTrailsHelper::StopPlayCurrentActiveTrail(bool isNeedDisableTrailObject) {
    if (!currentActiveTrailInfo) return;
    if (currentActiveTrailInfo->isActive) currentActiveTrailInfo->StopPlayTrail(isNeedDisableTrailObject);
    // A stopped trail must not keep blocking lower ones.
    currentActiveTrailInfo = nullptr;
}

FlyingCharacterTrailType FlyingCharacterTrailsHelper::CurrentTrailType() const {
    return currentActiveTrailInfo ? currentActiveTrailInfo->trailType : FlyingCharacterTrailType::None;
}

void FlyingCharacterTrailsHelper::ReleaseTrails() {
    for (FlyingCharacterTrailInfo& trail : trails) trail.ReleaseTrail();
    currentActiveTrailInfo = nullptr;
}
