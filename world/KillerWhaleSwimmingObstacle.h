/*
 * Holds the settings of a whale that swims in place, together with the little it remembers between
 * calls. Fields lists the configuration, while the stored velocity and the private lookup and
 * subscription members stay out of it. Unlike a whale that leaps, it needs no flag for its phase:
 * the animation and the inherited collider carry that.
 */
#pragma once
#include <string>
#include <vector>

#include "flight/FlyingCharacterState.h"
#include "platform/anim/SkeletonAnimation.h"
#include "world/ObstacleGeneral.h"

class FlyingCharacter;
namespace engine {
class EventData;
class SkeletonEvent;
class TrackEntry;
}  // namespace engine

// A killer whale swimming in its hole: eats a slow penguin, bounces a fast
// one, and dives away when the run ends.
class KillerWhaleSwimmingObstacle : public ObstacleGeneral {
public:
    static constexpr const char* WaterEffectName = "FxKillerWhaleOut";

    // Highest absolute horizontal speed at which the penguin is still swallowed; anything above it
    // is pushed.
    float killFlyingCharacterXVelocity = 0.0f;
    engine::Ref<engine::SkeletonAnimation> obstacleAnimation;
    std::string eatingAnimationName;
    std::string boomAnimationName;
    // Played once when the penguin's state becomes Finish, and only by a whale that is active
    // then.
    std::string disappearAnimationName;
    // Played in order with the last one looping; an empty list leaves the skeleton as it is.
    std::vector<std::string> idleAnimations;
    std::string waterEventName;
    std::string eatingEventName;
    // Where the splash appears; the whale's own transform is used when this is unset.
    engine::Ref<engine::Transform> iceholeEffectsTransform;

    // Run state.
    engine::Vector2 currentFlyingCharacterVelocity;

    template <class V>
    void Fields(V& v) {
        ObstacleGeneral::Fields(v);
        v("killFlyingCharacterXVelocity", killFlyingCharacterXVelocity);
        v("obstacleAnimation", obstacleAnimation);
        v("eatingAnimationName", eatingAnimationName);
        v("boomAnimationName", boomAnimationName);
        v("disappearAnimationName", disappearAnimationName);
        v("idleAnimations", idleAnimations);
        v("waterEventName", waterEventName);
        v("eatingEventName", eatingEventName);
        v("iceholeEffectsTransform", iceholeEffectsTransform);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Init(engine::Vector3 position, float maxRightBoundXPosition) override;
    void UpdateObstacle(float deltaTime, float distance, engine::Vector2 currentFlyingCharacterPosition,
                        float leftCameraXPosition, engine::Vector2 currentFlyingCharacterVelocity) override;
    void CollidePreBegin(const CustomCollision2D& currentCollision) override;
    void PreRemove() override;

private:
    void Subscribe(bool subscribe);
    void StartSwimSequence();
    void ObstacleAnimation_State_Event(engine::TrackEntry* trackEntry, const engine::SkeletonEvent* e);
    void FlyingCharacter_OnFlyingCharacterStateChanged(FlyingCharacter* character, FlyingCharacterState state);
    void SetAnimation(const std::string& name, bool loop);

    // Matched by address against incoming events; null, for an empty or unknown name, never
    // matches.
    const engine::EventData* cachedWaterEvent = nullptr;
    const engine::EventData* cachedEatingEvent = nullptr;
    // Separates a lookup not yet made from one that found nothing.
    bool areEventsLooked = false;
    // Lets OnEnable run on each reuse without joining the listeners again.
    bool isSubscribed = false;
};
