/*
 * Dresses the menu's offer control for whichever proposal the ProposalManager currently names, and
 * handles taps on it. Initialize indexes the configured looks by type and creates the effects,
 * then InitializeProposals applies the look for the current type. That dressing is repeated after
 * a subscription popup or certain screens hide and when the game returns from the background.
 * Chest state and timer events change only the button, labels and badge. The badge depends on the
 * last type stored in the manager, which a tap on the icon updates.
 */
#include "screens/GUIProposalControl.h"

#include "flight/GameManager.h"
#include "guikit/LocalisationManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/format/Format.h"
#include "platform/input/UIItem.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/time/TimeSpan.h"
#include "progression/ProposalManager.h"
#include "progression/ShopItem.h"
#include "progression/ShopManager.h"
#include "screens/GUIManager.h"
#include "screens/GUIPopup.h"
#include "screens/GUIScreen.h"
#include "screens/GUIScreenManager.h"
#include "screens/ScreenEffects.h"
#include "world/ParticleSystemHandler.h"

ENGINE_REGISTER_COMPONENT(GUIProposalControl);

namespace {

// Switches the whole game object of the part. A null part is skipped, so callers can pass optional
// references unchecked.
void SetActive(engine::Component* part, bool active) {
    if (part) part->gameObject()->SetActive(active);
}

// Decides which closing popups cause the offer to be dressed again; a new kind of subscription
// popup has to be added here to have that effect.
bool IsSubscriptionPopup(GUIPopupType type) {
    return type == GUIPopupType::RenewableSubscription || type == GUIPopupType::FoolishSubscription ||
           type == GUIPopupType::FirstLaunchSubscription;
}

}  // namespace

engine::Event<>& GUIProposalControl::OnFreeChestClicked() {
    static engine::Event<> e;
    static engine::StaticReset reset{"GUIProposalControl", [] { e.Clear(); }};
    return e;
}

// Each part is padded to two digits: 3725 seconds gives 01:02:05. GUIFreeChestProposal uses this
// as well, so both timers look the same.
std::string GUIProposalControl::CountdownText(int seconds) {
    const engine::TimeSpan left = engine::TimeSpan::FromSeconds(seconds);
    return engine::Format("{0:D2}:{1:D2}:{2:D2}", left.Hours(), left.Minutes(), left.Seconds());
}

// Looked up again for as long as it is null, so a manager created later is still found. The result
// can be null and callers must check it.
ProposalManager* GUIProposalControl::CachedProposalManager() {
    if (!cachedProposalManager) cachedProposalManager = ProposalManager::InstanceIfExist();
    return cachedProposalManager.get();
}

MenuScreenProposalType GUIProposalControl::CurrentMenuProposalType() {
    ProposalManager* proposals = CachedProposalManager();
    return proposals ? proposals->MenuProposalType() : MenuScreenProposalType::None;
}

// [SECTION] Activation

void GUIProposalControl::OnEnable() {
    GUIMovingMenuControl::OnEnable();
    if (proposalButton) proposalButton->OnClick += {this, &GUIProposalControl::ProposalButton_OnClick};
    ProposalManager::OnFreeChestStateChange() += {this, &GUIProposalControl::ProposalManager_OnFreeChestStateChange};
    ProposalManager::OnFreeChestTimerTimeChange() +=
        {this, &GUIProposalControl::ProposalManager_OnFreeChestTimerTimeChange};
    ShopItem::OnItemPurchasedStatic() += {this, &GUIProposalControl::ShopItem_OnItemPurchasedStatic};
    ShopManager::OnPurchasesRestored() += {this, &GUIProposalControl::ShopManager_OnChanged};
    ShopManager::OnAllProductsReceived() += {this, &GUIProposalControl::ShopManager_OnChanged};
    GUIPopup::OnHide() += {this, &GUIProposalControl::GUIPopup_OnHide};
    GameManager::OnGameSuspend() += {this, &GUIProposalControl::GameManager_OnGameSuspend};
    GUIScreen::OnHide() += {this, &GUIProposalControl::GUIScreen_OnHide};
}

void GUIProposalControl::OnDisable() {
    // Mirrors OnEnable line by line. The events are static and outlive this control, so a
    // subscription added there needs its removal here. The base is called first on enable and last
    // on disable.
    if (proposalButton) proposalButton->OnClick -= {this, &GUIProposalControl::ProposalButton_OnClick};
    ProposalManager::OnFreeChestStateChange() -= {this, &GUIProposalControl::ProposalManager_OnFreeChestStateChange};
    ProposalManager::OnFreeChestTimerTimeChange() -=
        {this, &GUIProposalControl::ProposalManager_OnFreeChestTimerTimeChange};
    ShopItem::OnItemPurchasedStatic() -= {this, &GUIProposalControl::ShopItem_OnItemPurchasedStatic};
    ShopManager::OnPurchasesRestored() -= {this, &GUIProposalControl::ShopManager_OnChanged};
    ShopManager::OnAllProductsReceived() -= {this, &GUIProposalControl::ShopManager_OnChanged};
    GUIPopup::OnHide() -= {this, &GUIProposalControl::GUIPopup_OnHide};
    GameManager::OnGameSuspend() -= {this, &GUIProposalControl::GameManager_OnGameSuspend};
    GUIScreen::OnHide() -= {this, &GUIProposalControl::GUIScreen_OnHide};
    GUIMovingMenuControl::OnDisable();
}

// [SECTION] Dressing

void GUIProposalControl::Initialize(GUILayoutCell* parentCell, float showSize, float hideSize,
                                    float additionalRightSize, bool isVisibleValue) {
    GUIMovingMenuControl::Initialize(parentCell, showSize, hideSize, additionalRightSize, isVisibleValue);
    for (const GUIProposalInfo& info : proposalInfos) menuProposals.emplace(info.proposalType, info);
    const float multiplier = GUIManager::GUIMultiplier();
    for (const auto& animation : proposalAnimations) {
        // Scales the current position in place, so a second Initialize would scale it again: with
        // a multiplier of 1.5, an offset of 10 becomes 15, then 22.5. The effects below are
        // guarded against being created twice; this step is not.
        if (animation) animation->transform()->SetLocalPosition(animation->transform()->localPosition() * multiplier);
    }
    if (!proposalEffectHandler) {
        proposalEffectHandler = ScreenEffects::CreateLocal(ShineEffectName, true, animationEffectParentTransform.get());
        if (proposalEffectHandler) proposalEffectHandler->Play(true);
    }
    if (!subscriptionEffectHandler) {
        subscriptionEffectHandler =
            ScreenEffects::CreateLocal(ShineEffectName, true, animationEffectParentTransform.get());
        if (subscriptionEffectHandler) subscriptionEffectHandler->Play(true);
    }
    // Cleared first because InitializeProposals may return early or meet a type that leaves the
    // badge as it is.
    SetBadge(false);
    InitializeProposals();
}

void GUIProposalControl::InitializeProposals() {
    ProposalManager* proposals = CachedProposalManager();
    const MenuScreenProposalType type = CurrentMenuProposalType();
    // With nothing to offer, the control keeps its previous look rather than being cleared.
    if (!proposals || !proposals->IsMenuScreenProposalsAvailable() || type == MenuScreenProposalType::None) return;
    // All are switched off before the lookup, so a type with no configured entry does not keep the
    // animation of the offer before it.
    for (const auto& animation : proposalAnimations) SetActive(animation.get(), false);
    EnableMainButtonLabels(proposals->IsFreeChestAvailable());
    EnableEffects(type == MenuScreenProposalType::Subscription);

    if (auto it = menuProposals.find(type); it != menuProposals.end()) {
        const GUIProposalInfo& info = it->second;
        if (backSprite) backSprite->SetColor(info.backColor);
        if (descriptionTopLabel) descriptionTopLabel->SetText(info.descriptionTopLabel);
        if (descriptionBottomLabel) descriptionBottomLabel->SetText(info.descriptionBottomLabel);
        if (buttonLabel) buttonLabel->SetText(info.buttonLabel);
        // An empty icon name keeps the current sprite.
        if (iconSprite && !info.iconName.empty()) iconSprite->SetSprite(info.iconName);
        for (const auto& animation : proposalAnimations) {
            SetActive(animation.get(), animation && animation == info.activeAnimation);
        }
    }

    switch (type) {
        case MenuScreenProposalType::DailyGift:
            SetBadge(true);
            break;
        case MenuScreenProposalType::FreeChest:
        case MenuScreenProposalType::X2Coins:
            // These offers show the badge until the icon is tapped. With None stored, X2Coins
            // shows it; the tap stores X2Coins, so the next dressing hides it. The daily gift
            // ignores the stored type.
            SetBadge(proposals->LastMenuProposalType() != type);
            break;
        default:
            break;
    }
}

// The button shows either its single label or the top and bottom pair, never a mix. The pair
// carries the chest countdown.
void GUIProposalControl::EnableMainButtonLabels(bool isOnlyLabelActive) {
    SetActive(buttonLabel.get(), isOnlyLabelActive);
    SetActive(buttonTopLabel.get(), !isOnlyLabelActive);
    SetActive(buttonBottomLabel.get(), !isOnlyLabelActive);
}

void GUIProposalControl::EnableEffects(bool isSubscriptionActive) {
    SetActive(subscriptionEffectHandler.get(), isSubscriptionActive);
    SetActive(proposalEffectHandler.get(), !isSubscriptionActive);
}

// The argument is ignored: UpdateTime decides by the current offer whether the countdown is shown.
void GUIProposalControl::UpdateChestLayouter(bool) {
    ProposalManager* proposals = CachedProposalManager();
    UpdateTime(proposals ? proposals->FreeChestTimeLeft() : 0);
}

void GUIProposalControl::UpdateTime(int time) {
    // Timer events arrive whichever offer is on display, so without this check a chest countdown
    // would overwrite the button of another offer.
    if (CurrentMenuProposalType() != MenuScreenProposalType::FreeChest) return;
    EnableMainButtonLabels(false);
    if (buttonBottomLabel) buttonBottomLabel->SetText(CountdownText(time));
    if (buttonTopLabel) {
        LocalisationManager* localisation = LocalisationManager::InstanceIfExist();
        // Falls back to the raw key when there is no localisation manager.
        buttonTopLabel->SetText(localisation ? localisation->GetTextByKey(ButtonTopLabelKey) : ButtonTopLabelKey);
    }
}

void GUIProposalControl::SetBadge(bool isShown) {
    if (notificationLayouter) notificationLayouter->SetActive(isShown);
}

// [SECTION] Taps

void GUIProposalControl::IconButton_OnClick() {
    ProposalManager* proposals = CachedProposalManager();
    const MenuScreenProposalType type = CurrentMenuProposalType();
    if (proposals) {
        // A chest that is ready keeps its badge through the tap, while one still counting down
        // loses it. The type is stored in both cases.
        if (type == MenuScreenProposalType::X2Coins ||
            (type == MenuScreenProposalType::FreeChest && !proposals->IsFreeChestAvailable())) {
            SetBadge(false);
        }
        proposals->SetLastMenuProposalType(type);
    }
    GUIMovingMenuControl::IconButton_OnClick();
}

void GUIProposalControl::ProposalButton_OnClick() {
    switch (CurrentMenuProposalType()) {
        case MenuScreenProposalType::DailyGift:
            if (GUIScreenManager* screens = GUIScreenManager::InstanceIfExist()) {
                screens->HideCurrentAndShow(GUIScreenType::DailyGift, nullptr, true, false, true);
            }
            break;
        case MenuScreenProposalType::FreeChest:
            // The chest is not opened here; the tap is only passed on to whoever listens. Types
            // without a case do nothing.
            OnFreeChestClicked().Invoke();
            break;
        default:
            break;
    }
}

// [SECTION] Events

void GUIProposalControl::ProposalManager_OnFreeChestStateChange(bool isActive) {
    ProposalManager* proposals = CachedProposalManager();
    if (!proposals || !proposals->IsMenuScreenProposalsAvailable()) return;
    if (isActive) {
        EnableMainButtonLabels(true);
        if (notificationLayouter) {
            SetBadge(true);
            // Forgets the last tapped type, so the next InitializeProposals sees a free chest as
            // new and keeps the badge on. Without this, a chest tapped earlier would lose its
            // badge at that point.
            proposals->SetLastMenuProposalType(MenuScreenProposalType::None);
        }
    }
    if (proposalButton) proposalButton->SetEnabled(isActive);
}

void GUIProposalControl::ProposalManager_OnFreeChestTimerTimeChange(int seconds) {
    ProposalManager* proposals = CachedProposalManager();
    if (!proposals || !proposals->IsMenuScreenProposalsAvailable()) return;
    UpdateTime(seconds);
}

void GUIProposalControl::GUIPopup_OnHide(GUIPopup* popup) {
    if (popup && IsSubscriptionPopup(popup->PopupType())) InitializeProposals();
}

void GUIProposalControl::GameManager_OnGameSuspend(bool isEnteredBackground, bool, engine::TimeSpan) {
    // Runs on the return only, as the current offer may have changed while the game was away.
    if (!isEnteredBackground) InitializeProposals();
}

void GUIProposalControl::GUIScreen_OnHide(GUIScreen* screen) {
    if (screen && (screen->ScreenType() == GUIScreenType::DailyGift || screen->ScreenType() == GUIScreenType::Roulette))
        InitializeProposals();
}
