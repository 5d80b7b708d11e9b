/*
 * Declares the component that course objects build on: the settings of a contact, the state of the
 * current run, and virtual steps that a kind can override one by one. Fields offers the settings
 * to a visitor, while Start and the contact steps fill the run state, which the visitor does not
 * get. The bounce reads the run copies of the curve and top speed, so these can differ from the
 * settings during a run.
 */
#pragma once
#include <string>
#include <vector>

#include "flight/CollidableType.h"
#include "flight/CustomCollision2D.h"
#include "flight/TransformMode.h"
#include "monetization/VibrationType.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

class ParticleSystemHandler;

// Everything the penguin can touch. The penguin resolves contacts itself and
// calls these steps in a fixed order; the bounce rule gives its new velocity.
class CollidableObject : public engine::Component {
public:
    CollidableType type = CollidableType::None;
    // None here means that no reaction has been chosen; CollisionAction then keeps asking.
    CollisionReactionType collisionAction = CollisionReactionType::None;
    bool isNextCollideAvailable = false;
    // Limits of the rebound angle in degrees above the horizontal. Both must stay between 0 and 90
    // for the rebound to rise and keep heading towards -x.
    float minAngle = 10.0f;
    float maxAngle = 80.0f;
    // Evaluated at the speed's place between minVelocity and the run's top speed; the result
    // multiplies the speed. A value of 0.5 halves a speed of 20 to 10.
    engine::AnimationCurve velocityCurve;  // empty: no curve
    // The lower end of the speed range from which the bounce works out its factor.
    float minVelocity = 0.0f;
    float maxVelocity = 1000.0f;
    // Handed to the caller of RecalculateFlyingVelocity as it stands, the negative default
    // included.
    float yVelocityChangeDuration = -1.0f;
    bool canScaleCharacterAfterCollision = true;
    ScalingType scalingType = ScalingType::None;
    // The key given to the audio manager, not a file path.
    std::string collideSoundName;
    float collideShakeDuration = 0.0f;
    float collideShakeRadius = 0.0f;
    VibrationType collideVibration = VibrationType::None;
    float velocityChangingDuration = 0.5f;
    float velocityChangingMultiplier = 0.9f;

    // Run state.
    const engine::AnimationCurve* currentVelocityCurve = nullptr;
    // Zero until Start copies maxVelocity into it, so a bounce before Start would work with an
    // empty speed range.
    float currentMaxVelocity = 0.0f;
    // Effects this object has started and must give back in PreRemove.
    std::vector<engine::Ref<ParticleSystemHandler>> particleEffectsHandlers;
    // The reaction CollisionAction has settled on; a value set here beforehand wins over
    // collisionAction.
    CollisionReactionType currentCollisionAction = CollisionReactionType::None;

    CollidableType Type() const { return type; }
    CollisionReactionType CollisionAction();

    virtual bool CanFlyingCharacterScaleAfterCollision() const { return canScaleCharacterAfterCollision; }
    virtual ScalingType CharacterScalingType() const { return scalingType; }
    virtual bool IsNextCollideAvailable() const { return isNextCollideAvailable; }
    // The first-activation step: before the object's first frame.
    void Start() override;
    virtual void CollidePreBegin(const CustomCollision2D& currentCollision);
    virtual void PlayCollideAudio();
    virtual void CollidePostBegin(const CustomCollision2D& currentCollision);
    virtual void CollideExit(const CustomCollision2D& currentCollision);
    // The base rule ignores additionalVelocity; a kind that needs it must override this.
    virtual engine::Vector2 RecalculateFlyingVelocity(engine::Vector2 currentVelocity,
                                                      float& outYVelocityChangeDuration,
                                                      engine::Vector2 additionalVelocity);
    virtual ParticleSystemHandler* PlayEffect(const std::string& effectKey, bool isLoop, engine::Vector3 position,
                                              engine::Quaternion rotation, engine::Transform* parent,
                                              TransformMode transformMode);
    virtual void PreRemove();
    // Called by the bounce only when there is no curve with keys. The base keeps the speed, and an
    // override may use the factor to change it.
    virtual float RecalculateMagnitude(float currentMagnitude, float /*factor*/) { return currentMagnitude; }
    virtual float VelocityMultiplier(float factor) { return factor; }

    // One list serves whatever the visitor does with the settings. The text is the name the
    // visitor sees, so renaming a member does not change it, but a new setting must be added here
    // to be visited.
    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("collisionAction", collisionAction);
        v("isNextCollideAvailable", isNextCollideAvailable);
        v("minAngle", minAngle);
        v("maxAngle", maxAngle);
        v("velocityCurve", velocityCurve);
        v("minVelocity", minVelocity);
        v("maxVelocity", maxVelocity);
        v("yVelocityChangeDuration", yVelocityChangeDuration);
        v("canScaleCharacterAfterCollision", canScaleCharacterAfterCollision);
        v("scalingType", scalingType);
        v("collideSoundName", collideSoundName);
        v("collideShakeDuration", collideShakeDuration);
        v("collideShakeRadius", collideShakeRadius);
        v("collideVibration", collideVibration);
        v("velocityChangingDuration", velocityChangingDuration);
        v("velocityChangingMultiplier", velocityChangingMultiplier);
    }

protected:
    // The base bounce rule, for kinds that add to it.
    engine::Vector2 BaseFlyingVelocity(engine::Vector2 currentVelocity);
};
