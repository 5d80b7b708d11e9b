#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/particles/ParticleSystem.h"

// Scales an effect to the screen density once: its transform, and the
// speeds, sizes, gravity and emitter shapes of every particle system and the
// widths of every trail below it.
class EffectsScale : public engine::Component {
public:
    bool isZScale = true;
    bool isChildrenPositionScale = true;
    bool isScaleOnAwake = true;
    bool isNeedScaleTransform = true;
    bool isNeedScaleStartSize = true;
    bool isGUIEffect = false;

    template <class V>
    void Fields(V& v) {
        v("isZScale", isZScale);
        v("isChildrenPositionScale", isChildrenPositionScale);
        v("isScaleOnAwake", isScaleOnAwake);
        v("isNeedScaleTransform", isNeedScaleTransform);
        v("isNeedScaleStartSize", isNeedScaleStartSize);
        v("isGUIEffect", isGUIEffect);
    }

    void Awake() override;
    void OnEnable() override;

    // By the game's world multiplier. GUI effects keep their size until the
    // GUI's own multiplier is there to scale them by.
    void Scale();
    void Scale(float multiplier);

private:
    bool isScaled = false;
};

// Recolours the start colour of its particle systems.
class ParticleSystemColor : public engine::Component {
public:
    bool isNeedApplyToAllChildrens = true;
    std::vector<engine::Ref<engine::ParticleSystem>> affectedParticleSystems;

    template <class V>
    void Fields(V& v) {
        v("isNeedApplyToAllChildrens", isNeedApplyToAllChildrens);
        v("affectedParticleSystems", affectedParticleSystems);
    }

    // The first affected system's start colour (white without one).
    engine::Color Color();
    // A solid start colour on every affected system.
    void SetColor(engine::Color color);

private:
    const std::vector<engine::ParticleSystem*>& Systems();

    std::vector<engine::ParticleSystem*> cachedSystems;
    bool systemsCached = false;
};

// Creates a pooled effect under its object when the object is made (or
// first becomes active).
class EffectsCreator : public engine::Component {
public:
    std::string effectName;
    bool isLooped = false;
    bool isCreateOnAwake = true;
    engine::Vector3 targetLocalScale{1.0f, 1.0f, 1.0f};

    template <class V>
    void Fields(V& v) {
        v("effectName", effectName);
        v("isLooped", isLooped);
        v("isCreateOnAwake", isCreateOnAwake);
        v("targetLocalScale", targetLocalScale);
    }

    void Awake() override;
    void OnEnable() override;
    void CreateEffect();

private:
    bool isCreated = false;
};
