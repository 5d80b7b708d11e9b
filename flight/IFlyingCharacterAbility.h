#pragma once
#include "flight/FlyingCharacterAbilityType.h"

// The penguin's special ability: charged over time, started by a tap.
class IFlyingCharacterAbility {
public:
    virtual ~IFlyingCharacterAbility() = default;
    virtual bool IsAbilityActive() const = 0;
    virtual FlyingCharacterAbilityType AbilityType() const = 0;
    // The charge, 0 to 1.
    virtual float CurrentAbilityPart() const = 0;
    virtual void InitializeAbility() = 0;
    virtual void StartAbility() = 0;
    virtual void StopAbility() = 0;
    virtual void UpdateAbility(float deltaTime) = 0;
};
