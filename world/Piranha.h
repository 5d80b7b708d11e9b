#pragma once
#include <string>
#include <vector>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

class ParticleSystemHandler;

// One fish of an ice hole: patrols between two points, or rushes at a target
// and bites. Moved by its hole, not by the engine.
class Piranha : public engine::Component {
public:
    static constexpr const char* TrailEffectName = "FxTrailPiranhas";

    engine::Event<> OnPiranhaReached;
    engine::Event<> OnPiranhaKilled;

    engine::Ref<engine::SkeletonAnimation> piranhaAnimation;
    std::vector<std::string> swimmingAnimations;
    std::string killingSlowAnimation;
    std::string killingFastAnimation;
    float minSize = 0.5f;
    float maxSize = 1.0f;
    float minSwimmingDuration = 0.0f;
    float maxSwimmingDuration = 0.0f;
    engine::Ref<engine::Transform> trailTransform;

    // Run state: the current movement's points, read every frame.
    engine::Ref<engine::Transform> beginTransform;
    engine::Ref<engine::Transform> endTransform;
    bool isRotatable = false;
    bool isTurningAvailable = false;
    bool isPenguinTransformReached = false;
    float currentMovementTime = 0.0f;
    float totalMovementTime = 0.0f;
    float size = 1.0f;

    template <class V>
    void Fields(V& v) {
        v("piranhaAnimation", piranhaAnimation);
        v("swimmingAnimations", swimmingAnimations);
        v("killingSlowAnimation", killingSlowAnimation);
        v("killingFastAnimation", killingFastAnimation);
        v("minSize", minSize);
        v("maxSize", maxSize);
        v("minSwimmingDuration", minSwimmingDuration);
        v("maxSwimmingDuration", maxSwimmingDuration);
        v("trailTransform", trailTransform);
    }

    // A fresh start for a new use of its hole: a new size, its trail taken
    // from the pool, nothing reached yet.
    void Prepare();
    // Gives the trail back to its pool (the hole's removal).
    void Release();
    // A null point keeps the stored one.
    void Move(engine::Transform* beginMovementTransform, engine::Transform* endMovementTransform, bool isMovingForward,
              bool isMovingKilling, float movementTime);
    void UpdatePiranha(float deltaTime);
    engine::Transform* CachedTransform() const { return transform(); }
    ParticleSystemHandler* Trail() const { return trailHandler.get(); }

    void OnDestroy() override;

private:
    void SetLoopedAnimation(const std::string& name);

    engine::Ref<ParticleSystemHandler> trailHandler;
};
