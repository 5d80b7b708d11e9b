#pragma once
#include <memory>
#include <string>
#include <vector>

#include "flight/FlyingCharacterState.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Event.h"
#include "platform/core/StaticState.h"
#include "platform/math/Vector3.h"
#include "platform/resources/TemplateRef.h"
#include "world/ObstacleGeneral.h"

class FlyingCharacter;
class GUIControl;
class ParticleSystemHandler;
class Piranha;
namespace Modules::General {
class SchedulerTask;
}

// A hole in the ice with piranhas in it. It tells the flight core when the
// piranhas reach and kill the penguin, and when the penguin dives in.
class IceHoleObstacle : public ObstacleGeneral {
public:
    static constexpr const char* WaterEffectName = "FxBackSnowWater";
    static constexpr const char* DiveEffectName = "FxPenguinIceHoleIn";
    static constexpr const char* ExitEffectName = "FxPenguinIceHoleOut";
    static constexpr const char* BloodEffectName = "FxBloodPiranhas";

    static engine::Event<>& OnFlyingCharacterReached() { return Statics().onFlyingCharacterReached; }
    static engine::Event<>& OnFlyingCharacterKilled() { return Statics().onFlyingCharacterKilled; }
    // The hole's right edge first, then its left edge.
    static engine::Event<engine::Vector3, engine::Vector3>& OnIceHoleEntered() { return Statics().onIceHoleEntered; }

    engine::Ref<engine::GameObject> enterIceHole;
    engine::Ref<engine::Collider2D> enterIceHoleCollider;
    engine::Ref<engine::GameObject> exitIceHole;
    engine::Ref<engine::GameObject> iceHoleHider;
    engine::Ref<engine::Transform> idleWaterEffectParentTransform;
    engine::Ref<engine::Transform> iceHoleInTransform;
    engine::Ref<engine::Transform> iceHoleOutTransform;
    engine::Ref<GUIControl> fadeOutControl;
    float fadeOutDuration = 0.0f;
    float minSwimmingXVelocity = 1000.0f;
    std::vector<engine::AnimationCurve> swimmingCurves;
    float swimmingDepth = 600.0f;
    float enterShakeDuration = 0.0f;
    float enterShakeRadius = 0.0f;
    float exitShakeDuration = 0.0f;
    float exitShakeRadius = 0.0f;
    engine::TemplateRef piranhaTemplate;
    float borderKillingXVelocity = 1000.0f;
    engine::Ref<engine::Transform> bottomLeftSwimmingTransform;
    engine::Ref<engine::Transform> topRightSwimmingTransform;
    engine::Ref<engine::Transform> fakeKillingTransform;
    float killingDurationRange = 0.0f;
    int eatingPiranhasCount = 3;
    int swimmingPiranhasCount = 3;
    float swimmingMovementHeight = 0.0f;
    float eatingPiranhasRadius = 150.0f;
    float finishEatingDelay = 0.5f;
    float eatingPiranhasRange = 0.0f;
    float swimmingPiranhasReachDuration = 0.5f;
    float distanceBetweenIceHoles = 0.0f;

    // Run state. The piranhas and their waypoints are made at the first
    // placement and stay under the hole between uses; each piranha k owns the
    // waypoints 2k (start) and 2k + 1 (end), the swimming group first.
    FlyingCharacterState previousFlyingCharacterState = FlyingCharacterState::None;
    std::vector<engine::Ref<Piranha>> eatingPiranhas;
    std::vector<engine::Ref<Piranha>> swimmingPiranhas;
    std::vector<engine::Ref<engine::Transform>> piranhaMovementsTransforms;
    engine::Ref<engine::Transform> killingSwimmingTransform;
    int currentReachedPiranhasCount = 0;
    int currentKilledPiranhasCount = 0;
    bool isPiranhasKill = false;
    // This hole started the running swim: only it runs the exit step.
    bool isSwimStartedHere = false;

    template <class V>
    void Fields(V& v) {
        ObstacleGeneral::Fields(v);
        v("enterIceHole", enterIceHole);
        v("enterIceHoleCollider", enterIceHoleCollider);
        v("exitIceHole", exitIceHole);
        v("iceHoleHider", iceHoleHider);
        v("idleWaterEffectParentTransform", idleWaterEffectParentTransform);
        v("iceHoleInTransform", iceHoleInTransform);
        v("iceHoleOutTransform", iceHoleOutTransform);
        v("fadeOutControl", fadeOutControl);
        v("fadeOutDuration", fadeOutDuration);
        v("minSwimmingXVelocity", minSwimmingXVelocity);
        v("swimmingCurves", swimmingCurves);
        v("swimmingDepth", swimmingDepth);
        v("enterShakeDuration", enterShakeDuration);
        v("enterShakeRadius", enterShakeRadius);
        v("exitShakeDuration", exitShakeDuration);
        v("exitShakeRadius", exitShakeRadius);
        v("piranhaTemplate", piranhaTemplate);
        v("borderKillingXVelocity", borderKillingXVelocity);
        v("bottomLeftSwimmingTransform", bottomLeftSwimmingTransform);
        v("topRightSwimmingTransform", topRightSwimmingTransform);
        v("fakeKillingTransform", fakeKillingTransform);
        v("killingDurationRange", killingDurationRange);
        v("eatingPiranhasCount", eatingPiranhasCount);
        v("swimmingPiranhasCount", swimmingPiranhasCount);
        v("swimmingMovementHeight", swimmingMovementHeight);
        v("eatingPiranhasRadius", eatingPiranhasRadius);
        v("finishEatingDelay", finishEatingDelay);
        v("eatingPiranhasRange", eatingPiranhasRange);
        v("swimmingPiranhasReachDuration", swimmingPiranhasReachDuration);
        v("distanceBetweenIceHoles", distanceBetweenIceHoles);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Init(engine::Vector3 position, float maxRightBoundXPosition) override;
    void CollidePostBegin(const CustomCollision2D& currentCollision) override;
    engine::Vector2 RecalculateFlyingVelocity(engine::Vector2 currentVelocity, float& outYVelocityChangeDuration,
                                              engine::Vector2 additionalVelocity) override;
    void UpdateObstacle(float deltaTime, float distance, engine::Vector2 currentFlyingCharacterPosition,
                        float leftCameraXPosition, engine::Vector2 currentFlyingCharacterVelocity) override;
    void PreRemove() override;

    // The time to swim `distance` at x speed s while the ground moves at
    // `decalsSpeed`; 0 when s is 0. Decals fixed on screen never meet the
    // penguin: logged, and the plain time instead.
    static float SwimmingDuration(float distance, float s, float decalsSpeed);
    ParticleSystemHandler* BloodEffect() const { return bloodEffectHandler.get(); }
    bool IsMealEndScheduled() const { return finishEatingTask != nullptr; }

private:
    struct Events {
        engine::Event<> onFlyingCharacterReached;
        engine::Event<> onFlyingCharacterKilled;
        engine::Event<engine::Vector3, engine::Vector3> onIceHoleEntered;
    };
    static Events& Statics() {
        static Events s;
        static engine::StaticReset reset{"IceHoleObstacle", [] { s = Events{}; }};
        return s;
    }

    // Makes the school and its waypoints once; later placements reuse them.
    void EnsurePiranhas();
    Piranha* MakePiranha();
    engine::Transform* MakeWaypoint();
    // Sets a piranha anew for this use: a patrol lane in the water of height
    // h and width w.
    void CreatePiranha(std::size_t index, Piranha* piranha, float swimmingHeight, float swimmingWidth);
    engine::Transform* StartPoint(std::size_t index) const;
    engine::Transform* EndPoint(std::size_t index) const;
    // Puts a waypoint under the hole at a world position.
    void PlaceWaypoint(engine::Transform* point, engine::Vector3 world);
    engine::Vector3 RandomAround(engine::Vector3 centre) const;
    float WaterWidth() const;
    void MovePiranhas(const std::vector<engine::Ref<Piranha>>& list);
    void Rush(Piranha* piranha, engine::Transform* target, engine::Vector3 targetLocal, float duration,
              bool isRotating);
    void FinishEating();
    void ReleaseBlood();
    void Piranha_OnPiranhaReached();
    void Piranha_OnPiranhaKilled();
    void FlyingCharacter_OnFlyingCharacterStateChanged(FlyingCharacter* character, FlyingCharacterState state);

    engine::Ref<ParticleSystemHandler> bloodEffectHandler;
    std::shared_ptr<Modules::General::SchedulerTask> finishEatingTask;
    bool isStateListenerAdded = false;
};
