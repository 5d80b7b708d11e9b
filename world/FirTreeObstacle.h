/*
 * Declares a tree made of several collider parts, each with its own animation, event, fall values
 * and effect. A collision selects one part, and the skeleton event named in that part triggers the
 * outcome, so the run state has to survive from the contact until the event. Fields exposes the
 * settings, and EnumNames supplies the text names of the part types.
 */
#pragma once
#include <span>
#include <string>
#include <vector>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/EnumNames.h"
#include "platform/math/Vector2.h"
#include "platform/physics/Collider2D.h"
#include "world/ObstacleGeneral.h"

namespace engine {
class SkeletonEvent;
class TrackEntry;
}  // namespace engine

// A fir tree: it knocks the penguin down at the moment its own animation
// names, or is smashed by a fiery penguin. Brushing its top lets the penguin
// fly on.
class FirTreeObstacle : public ObstacleGeneral {
public:
    // None doubles as the run state's mark for no hit yet, so a part configured with it would not
    // block a later contact from choosing again.
    enum class FirTreeCollisionType : int { None = 0, Bottom = 1, Middle = 2, Top = 3, TopTouch = 4 };

    // One touchable part of the tree, matched by its collider on contact and by its event name and
    // type during the animation.
    struct FirTreeCollisionInfo {
        FirTreeCollisionType collisionType = FirTreeCollisionType::None;
        // May be null; such a part is never matched as touched and is skipped when colliders are
        // switched.
        engine::Ref<engine::Collider2D> collider;
        // Looked up by name in the skeleton data; if it is not found, no animation is started for
        // the hit.
        std::string collisionAnimationName;
        // The skeleton event at which the penguin falls.
        std::string collisionEventName;
        // Passed with the gravity below to StartDeathFalling, and used only when the character is
        // not fiery.
        engine::Vector2 fallingStartVelocity;
        float fallingGravityAcceleration = 0.0f;
        // Effect played at contact, under the tree's transform, and not when the event arrives.
        std::string effectKey;

        template <class V>
        void Fields(V& v) {
            v("collisionType", collisionType);
            v("collider", collider);
            v("collisionAnimationName", collisionAnimationName);
            v("collisionEventName", collisionEventName);
            v("fallingStartVelocity", fallingStartVelocity);
            v("fallingGravityAcceleration", fallingGravityAcceleration);
            v("effectKey", effectKey);
        }
    };

    static constexpr const char* DestructionEffectName = "FxFirTreeDestroy";

    engine::Ref<engine::SkeletonAnimation> firTreeAnimation;
    float firTreeHeight = 0.0f;
    // Searched in order, so the first entry wins if two share a collider.
    std::vector<FirTreeCollisionInfo> availableCollisionInfos;
    // Optional place for the smash effect; the tree's own position is used without it.
    engine::Ref<engine::Transform> destructionEffectParentTransform;

    // Run state.
    FirTreeCollisionType collisionType = FirTreeCollisionType::None;
    // Set on contact and needed again at the event, which does nothing if the character is no
    // longer there.
    engine::Ref<FlyingCharacter> currentFlyingCharacter;
    // Set before CollidePostBegin runs its part selection and cleared by Init.
    bool isTopTouchTriggered = false;
    bool isFlyingCharacterFiery = false;

    float FirTreeTopYPosition() const;

    bool CanFlyingCharacterScaleAfterCollision() const override;
    bool IsNextCollideAvailable() const override;
    void CollidePreBegin(const CustomCollision2D& currentCollision) override;
    void CollidePostBegin(const CustomCollision2D& currentCollision) override;
    engine::Vector2 RecalculateFlyingVelocity(engine::Vector2 currentVelocity, float& outYVelocityChangeDuration,
                                              engine::Vector2 additionalVelocity) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Init(engine::Vector3 position, float maxRightBoundXPosition) override;

    template <class V>
    void Fields(V& v) {
        ObstacleGeneral::Fields(v);
        v("firTreeAnimation", firTreeAnimation);
        v("firTreeHeight", firTreeHeight);
        v("availableCollisionInfos", availableCollisionInfos);
        v("destructionEffectParentTransform", destructionEffectParentTransform);
    }

private:
    void FirTreeAnimation_Event(engine::TrackEntry* trackEntry, const engine::SkeletonEvent* skeletonEvent);
    void SubscribeEvent(bool subscribe);
    // Returns a pointer into availableCollisionInfos, valid only while that list is not changed;
    // null if the collider is none of the parts.
    const FirTreeCollisionInfo* TouchedPart(const CustomCollision2D& collision) const;
    // Records whether the handler is attached, so that subscribing and unsubscribing stay paired.
    bool isEventListenerAdded = false;
};

// The enum argument is unnamed because only its type matters: it selects this overload.
inline std::span<const engine::EnumEntry<FirTreeObstacle::FirTreeCollisionType>> EnumNames(
    FirTreeObstacle::FirTreeCollisionType) {
    using T = FirTreeObstacle::FirTreeCollisionType;
    // Static storage keeps the returned span valid after the call. A new enum value needs an entry
    // here to have a name.
    static constexpr engine::EnumEntry<T> names[] = {
        {T::None, "None"}, {T::Bottom, "Bottom"}, {T::Middle, "Middle"}, {T::Top, "Top"}, {T::TopTouch, "TopTouch"}};
    return names;
}
