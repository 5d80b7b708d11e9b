/*
 * Plays the penguins and hearts of the closing popup and ends them on OK. Each Show restarts the
 * looping animation and the effect, and the OK handler hides the popup and then stops and clears
 * the hearts, keeping the effect for the next Show.
 */
#include "screens/EndGamePopup.h"

#include "flight/TransformMode.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Transform.h"
#include "platform/input/UIItem.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/resources/ComponentRegistry.h"
#include "world/ParticleSystemHandler.h"
#include "world/ParticleSystemManager.h"

ENGINE_REGISTER_COMPONENT(EndGamePopup);

void EndGamePopup::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    GUIPopup::Show(onFinished, isImmediately, delay, callInvokes);
    // An empty animation name leaves the skeleton as it is; otherwise the animation loops on track
    // 0.
    if (penguinsSkeletonAnimation && penguinsSkeletonAnimation->state() && !animationName.empty())
        penguinsSkeletonAnimation->state()->SetAnimation(0, animationName, true);
    // If no particle manager exists yet, mainEffect stays null and the next Show tries again.
    if (!mainEffect) {
        if (ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist()) {
            mainEffect =
                effects->CreateSystem(HeartsEffectName, true, engine::Vector3::zero(), engine::Quaternion::identity(),
                                      effectParentTransform.get(), TransformMode::Local);
        }
    }
    // Runs for a reused effect too, since the OK button has stopped and cleared it.
    if (mainEffect) {
        mainEffect->Play(true);
        mainEffect->transform()->SetLocalScale(engine::Vector3::one());
    }
}

void EndGamePopup::OkButton_OnClick() {
    Hide();
    if (mainEffect) {
        mainEffect->Stop();
        mainEffect->Clear();
    }
}

void EndGamePopup::OnEnable() {
    GUIPopup::OnEnable();
    // Removed in OnDisable with the same object and method, so enabling again does not leave two
    // handlers.
    if (okButton) okButton->OnClick.Add({this, &EndGamePopup::OkButton_OnClick});
}

void EndGamePopup::OnDisable() {
    if (okButton) okButton->OnClick.Remove({this, &EndGamePopup::OkButton_OnClick});
    GUIPopup::OnDisable();
}
