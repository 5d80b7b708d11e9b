/*
 * Fills the popup from the statistics and bat managers each time it is shown, and turns one tap on
 * the claim button into one announcement. The tap only sets a flag and starts hiding.
 * OnBitReceived is raised later, when the hide event names this popup and the flag is set, so a
 * popup hidden any other way announces nothing. Both subscriptions are made in OnEnable and undone
 * in OnDisable.
 */
#include "screens/BitPopup.h"

#include <cmath>
#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/format/Format.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/BitInfo.h"
#include "progression/BitManager.h"
#include "progression/StatisticsManager.h"
#include "screens/ScreenEffects.h"
#include "screens/ScreenText.h"
#include "world/ParticleSystemHandler.h"

ENGINE_REGISTER_COMPONENT(BitPopup);

engine::Event<>& BitPopup::OnBitReceived() {
    static engine::Event<> event;
    static engine::StaticReset reset{"BitPopup", [] { event.Clear(); }};
    return event;
}

void BitPopup::OnEnable() {
    GUIPopup::OnEnable();
    if (claimButton) claimButton->OnClick += {this, &BitPopup::ClaimButton_OnClick};
    GUIPopup::OnHide() += {this, &BitPopup::GUIPopup_OnHide};
}

void BitPopup::OnDisable() {
    if (claimButton) claimButton->OnClick -= {this, &BitPopup::ClaimButton_OnClick};
    GUIPopup::OnHide() -= {this, &BitPopup::GUIPopup_OnHide};
    GUIPopup::OnDisable();
}

void BitPopup::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    GUIPopup::Show(onFinished, isImmediately, delay, callInvokes);
    if (topLabel) {
        StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
        const float best = statistics ? statistics->MaxDistance() : 0.0f;
        // The fraction is cut off, not rounded, so a best of 1234.9 reads 1234. Without a
        // statistics manager the label shows 0.
        const auto distance = static_cast<std::int64_t>(std::trunc(best));
        topLabel->SetText(engine::Format("{0} {1} {2}", ScreenText::Localized(TopLeftKey), distance,
                                         ScreenText::Localized(TopRightKey)));
    }
    BitManager* bits = BitManager::InstanceIfExist();
    // With no manager or no bat being shown, the sprite keeps the picture it already had.
    if (const BitInfo* info = bits ? bits->CurrentShowingBitInfo() : nullptr; info && bitSprite) {
        bitSprite->SetSprite(info->iconsCollection, info->commonIconName);
    }
    shineEffectHandler = ScreenEffects::CreateAtWorld(ShineEffectName, true, effectParentTransform.get());
    if (shineEffectHandler) shineEffectHandler->Play(true);
}

void BitPopup::Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    ScreenEffects::ClearAndHide(shineEffectHandler);
    GUIPopup::Hide(onFinished, isImmediately, delay, callInvokes);
}

void BitPopup::ClaimButton_OnClick() {
    // One bat per popup: a second tap while it hides must not drop the next queued bat.
    if (isClaimed) return;
    // Set before Hide, so that the flag is already up if the hide event arrives during that call.
    isClaimed = true;
    Hide();
}

void BitPopup::GUIPopup_OnHide(GUIPopup* popup) {
    // Announced once the popup queue has let this popup go: it drops a
    // request for the type of the popup in front, so the next bat would never show.
    if (popup == this && isClaimed) OnBitReceived().Invoke();
}
