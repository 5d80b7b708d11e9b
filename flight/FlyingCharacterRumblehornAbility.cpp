/*
 * Runs the dive's charge: starting a dive spends a full charge down to 0, and updates refill it
 * over time until the next dive is allowed.
 */
#include "flight/FlyingCharacterRumblehornAbility.h"

#include <algorithm>

#include "platform/math/Mathf.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(FlyingCharacterRumblehornAbility);

bool FlyingCharacterRumblehornAbility::IsAbilityAvailable() const {
    return engine::Mathf::Approximately(currentAbilityPart, 1.0f);
}

void FlyingCharacterRumblehornAbility::StartAbility() {
    if (!IsAbilityAvailable()) return;
    isAbilityActive = true;
    currentAbilityPart = 0.0f;
}

void FlyingCharacterRumblehornAbility::UpdateAbility(float deltaTime) {
    if (IsAbilityAvailable()) return;
    // No filling time charges at once (0 / 0 would leave the charge NaN).
    if (!(abilityFillingDuration > 0.0f)) {
        currentAbilityPart = 1.0f;
        return;
    }
    // With a duration of 4, a step of 0.5 adds 0.125. Without the cap, an overshoot could fail the
    // comparison with 1.
    currentAbilityPart = std::min(currentAbilityPart + deltaTime / abilityFillingDuration, 1.0f);
}
