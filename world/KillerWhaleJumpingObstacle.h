/*
 * Holds the settings and run state of a whale that leaps once for each placement. The public
 * fields listed in Fields are its configuration; the run state after them is left out of that list
 * and is written by Init, the updates and the contacts. The private part keeps the skeleton's
 * event lookups and the subscription flag, which Init does not touch, so they last through reuse
 * from the pool.
 */
#pragma once
#include <string>

#include "platform/anim/SkeletonAnimation.h"
#include "world/ObstacleGeneral.h"

class FlyingCharacter;
namespace engine {
class EventData;
class SkeletonEvent;
class TrackEntry;
}  // namespace engine

// A killer whale waiting under the water that leaps at the passing penguin:
// eats a slow one, bounces a fast one, and its second collider knocks it down.
class KillerWhaleJumpingObstacle : public ObstacleGeneral {
public:
    static constexpr const char* AppearEffectName = "FxKillerWhaleIn";
    static constexpr const char* WaterEffectName = "FxKillerWhaleOut";

    // Start velocity and, below it, gravity of the fall that a hit on bounceCollider gives the
    // penguin.
    engine::Vector2 fallingStartVelocity;
    float fallingGravityAcceleration = 0.0f;
    // Touching this one kills and starts the fall; the swallowing test belongs to the inherited
    // obstacleCollider. Both are on only between the leap and the first penguin contact.
    engine::Ref<engine::Collider2D> bounceCollider;
    // Compared with the absolute horizontal speed, limit included, so the direction of flight does
    // not matter.
    float maxXVelocityForKillFlyingCharacter = 0.0f;
    // Lead time of the jump, in seconds of the penguin's horizontal flight.
    float distanceBetweenKillerWhaleAndFlyingCharacter = 0.0f;
    // Optional point from which the distance to the penguin is measured; the whale's own transform
    // stands in when it is unset.
    engine::Ref<engine::Transform> headTransform;
    engine::Ref<engine::SkeletonAnimation> obstacleAnimation;
    std::string jumpAnimationName;
    std::string idleAnimationName;
    std::string boomAnimationName;
    std::string eatingAnimationName;
    std::string appearEventName;
    std::string waterEventName;
    // Optional place for the splashes, with the whale's own transform as the fallback.
    engine::Ref<engine::Transform> iceholeEffectsTransform;

    // Run state.
    bool canJump = false;
    // The eating animation follows every leap; its sound belongs to a swallow.
    bool hasSwallowed = false;
    // Velocity from the latest UpdateObstacle, kept because a contact does not bring the speed it
    // is judged by.
    engine::Vector2 currentFlyingCharacterVelocity;
    engine::Ref<FlyingCharacter> currentFlyingCharacter;

    template <class V>
    void Fields(V& v) {
        ObstacleGeneral::Fields(v);
        v("fallingStartVelocity", fallingStartVelocity);
        v("fallingGravityAcceleration", fallingGravityAcceleration);
        v("bounceCollider", bounceCollider);
        v("maxXVelocityForKillFlyingCharacter", maxXVelocityForKillFlyingCharacter);
        v("distanceBetweenKillerWhaleAndFlyingCharacter", distanceBetweenKillerWhaleAndFlyingCharacter);
        v("headTransform", headTransform);
        v("obstacleAnimation", obstacleAnimation);
        v("jumpAnimationName", jumpAnimationName);
        v("idleAnimationName", idleAnimationName);
        v("boomAnimationName", boomAnimationName);
        v("eatingAnimationName", eatingAnimationName);
        v("appearEventName", appearEventName);
        v("waterEventName", waterEventName);
        v("iceholeEffectsTransform", iceholeEffectsTransform);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Init(engine::Vector3 position, float maxRightBoundXPosition) override;
    void UpdateObstacle(float deltaTime, float distance, engine::Vector2 currentFlyingCharacterPosition,
                        float leftCameraXPosition, engine::Vector2 currentFlyingCharacterVelocity) override;
    void CollidePreBegin(const CustomCollision2D& currentCollision) override;

private:
    void Subscribe(bool subscribe);
    void ObstacleAnimation_State_Event(engine::TrackEntry* trackEntry, const engine::SkeletonEvent* e);
    void ObstacleAnimation_State_Start(engine::TrackEntry* trackEntry);
    void SetAnimation(const std::string& name, bool loop);

    // Compared by address with the data of each incoming event; null means the name was empty or
    // not found.
    const engine::EventData* cachedAppearEvent = nullptr;
    const engine::EventData* cachedWaterEvent = nullptr;
    // Kept apart from the pointers because null is a valid lookup result and must not cause a new
    // search at each event.
    bool areEventsLooked = false;
    bool isSubscribed = false;
};
