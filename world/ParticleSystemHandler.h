#pragma once
#include <vector>

#include "framework/pool/IPoolCallback.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/TrailRenderer.h"

// The root of every effect template: drives the particle systems and trails
// it lists. Empty entries are skipped.
class ParticleSystemHandler final : public engine::Component, public Modules::General::Obsolete::IPoolCallback {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;
    std::vector<engine::Ref<engine::TrailRenderer>> trailsRenderers;

    template <class V>
    void Fields(V& v) {
        v("particleSystems", particleSystems);
        v("trailsRenderers", trailsRenderers);
    }

    // Plays every system and switches every trail's object on.
    void Play(bool isPlayWithChildrens);
    // Stops emitting and switches the trails' objects off at once; emitted
    // particles live on.
    void Stop();
    void Pause();
    void Clear();
    void Simulate(float time, bool isWithChildrens = true, bool isNeedRestart = true, bool isFixedTimeStep = true);

    // Any system playing / alive (false with none).
    bool IsPlaying() const;
    bool IsAlive() const;
    // Every system stopped / paused (true with none).
    bool IsStopped() const;
    bool IsPaused() const;

    const std::vector<engine::Ref<engine::ParticleSystem>>& ParticleSystems() const { return particleSystems; }
    engine::Transform* CachedTransform();

    // Handing the copy to the pool by another way still parks it.
    void OnReturnToPool() override;
    void OnCreateFromPool() override {}
    void OnPop() override {}
    void OnPush() override {}

private:
    void SetTrailsActive(bool active);

    engine::Ref<engine::Transform> cachedTransform;
};

// Added to one-shot copies: every 0.5 s of game time it returns the copy to
// its pool once nothing of the effect is alive. Switched off while the copy
// is handed out by CreateSystem, whose callers return their copies
// themselves.
class PoolableParticle final : public engine::Component {
public:
    static constexpr float DELAY_BETWEEN_CHECK_ON_LIVE = 0.5f;

    float currentTime = 0.0f;

    void Update() override;

private:
    engine::Ref<ParticleSystemHandler> cachedHandler;
    bool handlerLookedUp = false;
};

// Puts an effect's object back into its pool.
class ParticleSystemPoolHelper {
public:
    static void ReturnToPool(ParticleSystemHandler* handler);
    static void ReturnToPool(engine::ParticleSystem* particleSystem);
};
