/*
 * Drives a whole effect as one unit and brings its object back to the pool when it has burnt out.
 * The handler passes each call on to its listed systems and skips empty entries. The marker
 * component polls the handler's IsAlive and hands a finished effect to the pool helper, which
 * makes sure the object carries a marker before the pool takes it.
 */
#include "world/ParticleSystemHandler.h"

#include "framework/pool/ObjectPoolHelper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(ParticleSystemHandler);
ENGINE_REGISTER_COMPONENT(PoolableParticle);

using Modules::General::Obsolete::ObjectPoolHelper;

// Switches the trail's whole game object, so whatever else sits on that object goes on and off
// with it.
void ParticleSystemHandler::SetTrailsActive(bool active) {
    for (const auto& trail : trailsRenderers) {
        if (engine::TrailRenderer* t = trail.get()) t->gameObject()->SetActive(active);
    }
}

void ParticleSystemHandler::Play(bool isPlayWithChildrens) {
    for (const auto& system : particleSystems) {
        if (engine::ParticleSystem* s = system.get()) s->Play(isPlayWithChildrens);
    }
    SetTrailsActive(true);
}

void ParticleSystemHandler::Stop() {
    for (const auto& system : particleSystems) {
        if (engine::ParticleSystem* s = system.get()) s->Stop();
    }
    SetTrailsActive(false);
}

void ParticleSystemHandler::Pause() {
    for (const auto& system : particleSystems) {
        // Unlike Stop, this leaves the trails' objects switched on.
        if (engine::ParticleSystem* s = system.get()) s->Pause();
    }
}

void ParticleSystemHandler::Clear() {
    for (const auto& system : particleSystems) {
        if (engine::ParticleSystem* s = system.get()) s->Clear();
    }
}

void ParticleSystemHandler::Simulate(float time, bool isWithChildrens, bool isNeedRestart, bool isFixedTimeStep) {
    for (const auto& system : particleSystems) {
        if (engine::ParticleSystem* s = system.get())
            s->Simulate(time, isWithChildrens, isNeedRestart, isFixedTimeStep);
    }
    SetTrailsActive(true);
}

bool ParticleSystemHandler::IsPlaying() const {
    for (const auto& system : particleSystems) {
        if (system && system->isPlaying()) return true;
    }
    return false;
}

bool ParticleSystemHandler::IsAlive() const {
    for (const auto& system : particleSystems) {
        if (system && system->IsAlive()) return true;
    }
    return false;
}

bool ParticleSystemHandler::IsStopped() const {
    for (const auto& system : particleSystems) {
        // One live system that has not stopped decides the answer; empty entries do not count
        // against it.
        if (system && !system->isStopped()) return false;
    }
    return true;
}

bool ParticleSystemHandler::IsPaused() const {
    for (const auto& system : particleSystems) {
        if (system && !system->isPaused()) return false;
    }
    return true;
}

engine::Transform* ParticleSystemHandler::CachedTransform() {
    // Looked up on the first call, and again if the stored reference has become empty.
    if (!cachedTransform) cachedTransform = transform();
    return cachedTransform.get();
}

void ParticleSystemHandler::OnReturnToPool() { ObjectPoolHelper::ReturnToPool(gameObject()); }

void PoolableParticle::Update() {
    currentTime += engine::Time::deltaTime();
    if (currentTime < DELAY_BETWEEN_CHECK_ON_LIVE) return;
    // Restarts from zero and drops the remainder, so checks are at least 0.5 s apart: with frames
    // of 0.2 s they come every third frame, at 0.6 s.
    currentTime = 0.0f;
    if (!handlerLookedUp) {
        cachedHandler = GetComponent<ParticleSystemHandler>();
        // Set even when nothing was found, so an object without a handler is searched only once.
        handlerLookedUp = true;
    }
    // A handler with no live systems counts as not alive and goes back at the first check.
    if (ParticleSystemHandler* handler = cachedHandler.get(); handler && !handler->IsAlive()) {
        ParticleSystemPoolHelper::ReturnToPool(handler);
    }
}

namespace {
void ReturnObject(engine::GameObject* go) {
    if (!engine::IsAlive(go)) return;
    // The marker stays on the object for later uses; CreateSystem switches it off at the next
    // hand-out, and a one-shot play switches it on again.
    if (!go->GetComponent<PoolableParticle>()) go->AddComponent<PoolableParticle>();
    ObjectPoolHelper::ReturnToPool(go);
}
}  // namespace

void ParticleSystemPoolHelper::ReturnToPool(ParticleSystemHandler* handler) {
    if (engine::IsAlive(handler)) ReturnObject(handler->gameObject());
}

void ParticleSystemPoolHelper::ReturnToPool(engine::ParticleSystem* particleSystem) {
    if (engine::IsAlive(particleSystem)) ReturnObject(particleSystem->gameObject());
}
