/*
 * Applies the fit factors to the transform, collider, mask or sprite of the setter's own object
 * through SizeHelper, guarded so that waking up does it once.
 */
#include "guikit/screen/SizeSetter.h"

#include "platform/core/GameObject.h"
#include "platform/input/BoxCollider.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/sprites/BaseSprite.h"
#include "platform/sprites/UIMaskBase.h"

ENGINE_REGISTER_COMPONENT(PositionSetter);
ENGINE_REGISTER_COMPONENT(ScaleSetter);
ENGINE_REGISTER_COMPONENT(ColliderSetter);
ENGINE_REGISTER_COMPONENT(MaskSetter);
ENGINE_REGISTER_COMPONENT(SpriteSetter);

void SizeSetter::Init() {
    if (start) return;
    ForceInit();
}

// Skips the guard in Init and scales the current values again, so repeated calls add up: at a
// factor of 1.25, 100 becomes 125 and then 156.25.
void SizeSetter::ForceInit() {
    // Set before UpdateSize, so a call to Init from inside it returns at once.
    start = true;
    UpdateSize();
    // Passes this component, not its game object, so the scaled object remains.
    if (destroyAfterInit) engine::Object::Destroy(this);
}

void PositionSetter::UpdateSize() {
    SizeHelper::RecalculatePosition(transform(), positionFactorType, roundFloatPreference);
}

void ScaleSetter::UpdateSize() { SizeHelper::RecalculateScale(transform(), scaleFactorType, roundFloatPreference); }

// An object without a collider still has its position scaled, since the helper skips a null
// target.
void ColliderSetter::UpdateSize() {
    SizeHelper::RecalculateCollider(GetComponent<engine::BoxCollider>(), colliderFactorType, colliderFitType,
                                    roundFloatPreference);
    SizeHelper::RecalculatePosition(transform(), positionFactorType, roundFloatPreference);
}

void MaskSetter::UpdateSize() {
    SizeHelper::RecalculateMask(GetComponent<engine::UIMaskBase>(), maskFactorType, roundFloatPreference);
    SizeHelper::RecalculatePosition(transform(), positionFactorType, roundFloatPreference);
}

void SpriteSetter::UpdateSize() {
    // With DontFit the sprite's scale is changed by the factor alone.
    SizeHelper::RecalculateSizeSprite(GetComponent<engine::BaseSprite>(), spriteFactorType, Fit::DontFit,
                                      roundFloatPreference);
    SizeHelper::RecalculatePosition(transform(), positionFactorType, roundFloatPreference);
}
