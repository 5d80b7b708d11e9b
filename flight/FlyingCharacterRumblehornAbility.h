/*
 * Keeps the dive's settings, its charge and its active flag. The charge decides whether a dive may
 * start, while the flag tells whether one is running.
 */
#pragma once
#include "flight/IFlyingCharacterAbility.h"
#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

// The dive: active only from a full charge, which refills from the start.
class FlyingCharacterRumblehornAbility : public engine::Component, public IFlyingCharacterAbility {
public:
    FlyingCharacterAbilityType abilityType = FlyingCharacterAbilityType::RumblehornAbility;
    float abilityFillingDuration = 4.0f;
    float yAbilityAcceleration = 0.0f;
    float xAbilityAcceleration = 0.0f;
    // Runs from 0 to 1 and begins full, so the first dive needs no wait. It is left out of Fields,
    // as is the active flag.
    float currentAbilityPart = 1.0f;
    bool isAbilityActive = false;

    template <class V>
    void Fields(V& v) {
        v("abilityType", abilityType);
        v("abilityFillingDuration", abilityFillingDuration);
        v("yAbilityAcceleration", yAbilityAcceleration);
        v("xAbilityAcceleration", xAbilityAcceleration);
    }

    bool IsAbilityActive() const override { return isAbilityActive; }
    FlyingCharacterAbilityType AbilityType() const override { return abilityType; }
    float CurrentAbilityPart() const override { return currentAbilityPart; }
    bool IsAbilityAvailable() const;
    float YAbilityAccelearation() const { return yAbilityAcceleration; }
    float XAbilityAcceleration() const { return xAbilityAcceleration; }
    // Returns both axes, x first, although the name mentions only y.
    engine::Vector2 CurrentYAbilityAcceleration() const { return {xAbilityAcceleration, yAbilityAcceleration}; }

    void InitializeAbility() override {}
    void StartAbility() override;
    // The charge is left alone, so ending a dive early neither refunds it nor restarts the refill.
    void StopAbility() override { isAbilityActive = false; }
    void UpdateAbility(float deltaTime) override;
};
