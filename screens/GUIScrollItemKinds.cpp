// The bat row kinds: what a locked bat shows and how it is had.
#include "framework/Scheduler.h"
#include "platform/anim/AnimationState.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/format/Format.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/time/DateTime.h"
#include "progression/AnalyticsKeys.h"
#include "progression/AnalyticsType.h"
#include "progression/BitManager.h"
#include "progression/BitNotificationController.h"
#include "progression/League.h"
#include "progression/LeagueManager.h"
#include "progression/StatisticsManager.h"
#include "screens/GUIPopupManager.h"
#include "screens/GUIScrollCoinsItem.h"
#include "screens/GUIScrollDefaultItem.h"
#include "screens/GUIScrollGemsItem.h"
#include "screens/GUIScrollLeagueItem.h"
#include "screens/GUIScrollOfferWallItem.h"
#include "screens/GUIScrollSubscriptionItem.h"
#include "screens/ScreenEffects.h"
#include "screens/ScreenText.h"
#include "world/ParticleSystemHandler.h"

ENGINE_REGISTER_COMPONENT(GUIScrollDefaultItem);
ENGINE_REGISTER_COMPONENT(GUIScrollCoinsItem);
ENGINE_REGISTER_COMPONENT(GUIScrollGemsItem);
ENGINE_REGISTER_COMPONENT(GUIScrollLeagueItem);
ENGINE_REGISTER_COMPONENT(GUIScrollSubscriptionItem);
ENGINE_REGISTER_COMPONENT(GUIScrollOfferWallItem);

namespace {

// A reference left unset is skipped, so a template may leave out any of these parts.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

// [SECTION] Coins

void GUIScrollCoinsItem::UpdateUniqueLabels(bool isElementsVisible) {
    SetActive(coinsLayouterObject, isElementsVisible);
    // The price is written even while hidden, so it is right when the layouter shows again.
    if (coinsTextMesh && currentInfo) coinsTextMesh->SetText(std::to_string(currentInfo->priceCoins));
}

void GUIScrollCoinsItem::StartBitGettingProcess() {
    BitManager* bits = CachedBitManager();
    // A bat without a coin price (the video bat) is never given away here.
    if (!bits || !currentInfo || currentInfo->priceCoins <= 0) return;
    const BitType type = currentInfo->type;
    // The callback reaches the row through a Ref that it tests, and uses the copied type. It
    // therefore depends neither on a raw pointer nor on currentInfo, which InitScrollItem may have
    // replaced by then.
    const engine::Ref<GUIScrollCoinsItem> self(this);
    // The true marks the bat as bought just now; a tap on an owned bat raises the event with
    // false.
    bits->BoughtBitWithCoins(type, [self, type] {
        if (GUIScrollCoinsItem* row = self.get()) row->OnBitSelected.Invoke(type, true);
    });
}

// [SECTION] Gems

void GUIScrollGemsItem::UpdateUniqueLabels(bool isElementsVisible) {
    // The layouter is switched before the bat is tested, so a row without a bat can still hide its
    // price.
    SetActive(gemsLayouterObject, isElementsVisible);
    if (!currentInfo) return;
    if (gemsTextMesh) gemsTextMesh->SetText(std::to_string(currentInfo->priceGems));
    BitManager* bits = CachedBitManager();
    BitNotificationController* notifications = bits ? bits->BitNotificationControllerInstance() : nullptr;
    // The mark shows when the controller's gem limit reaches the price: a limit of 50 lights it
    // for a price of 40 or 50, not for 60. Without a manager or controller it is off.
    SetActive(notificationSceneObject,
              notifications && notifications->GemsPriceForBitsScrollItemsNotification() >= currentInfo->priceGems);
}

void GUIScrollGemsItem::StartBitGettingProcess() {
    BitManager* bits = CachedBitManager();
    if (!bits || !currentInfo) return;
    const BitType type = currentInfo->type;
    // As with coins, the callback uses the tested Ref and the copied type, and reports the bat as
    // newly bought.
    const engine::Ref<GUIScrollGemsItem> self(this);
    bits->BoughtBitWithGems(type, [self, type] {
        if (GUIScrollGemsItem* row = self.get()) row->OnBitSelected.Invoke(type, true);
    });
}

// [SECTION] League

const League* GUIScrollLeagueItem::CachedLeague() {
    // A found league is kept, so the list is searched until the first hit and not again.
    if (cachedLeague) return cachedLeague;
    LeagueManager* leagues = LeagueManager::InstanceIfExist();
    if (!leagues || !currentInfo) return nullptr;
    for (const League& league : leagues->Leagues()) {
        // The first league that names this bat wins if several do.
        if (league.bitType == currentInfo->type) return cachedLeague = &league;
    }
    // A miss is not stored, so the next call searches again, for example once the manager or the
    // bat is there.
    return nullptr;
}

void GUIScrollLeagueItem::UpdateUniqueLabels(bool isElementsVisible) {
    SetActive(distanceLayouterObject, isElementsVisible);
    // A locked league bat cannot be tapped, as this kind offers no way of buying it. The button
    // comes back when the bat is available or selected.
    ChangeMainButtonAvailability(!isElementsVisible);
    const League* league = CachedLeague();
    // The label reads as the distance, a space and the localized unit. Without a league the old
    // text stays.
    if (distanceTextMesh && league) {
        distanceTextMesh->SetText(ScreenText::PlainNumber(league->distanceForReach) + " " +
                                  ScreenText::Localized(distanceUnitKey));
    }
}

// [SECTION] Subscription

void GUIScrollSubscriptionItem::OnEnable() {
    // The common part goes first on enabling and last on disabling, so the two methods mirror each
    // other.
    GUIScrollItem::OnEnable();
    // The animation sits on a hidden child that has not woken yet: its state comes from Initialize.
    if (buttonAnimation && buttonAnimation->Initialize() && buttonAnimation->state())
        buttonAnimation->state()->Complete += {this, &GUIScrollSubscriptionItem::ButtonAnimation_OnComplete};
}

void GUIScrollSubscriptionItem::OnDisable() {
    // Initialize is not called here: without a state there is no handler to remove.
    if (buttonAnimation && buttonAnimation->state())
        buttonAnimation->state()->Complete -= {this, &GUIScrollSubscriptionItem::ButtonAnimation_OnComplete};
    GUIScrollItem::OnDisable();
}

void GUIScrollSubscriptionItem::UpdateUniqueLabels(bool isElementsVisible) {
    SetActive(subscriptionLayouterObject, isElementsVisible);
    // The animation has its own object, which is switched along with the offer.
    if (buttonAnimation) buttonAnimation->gameObject()->SetActive(isElementsVisible);
    // Both effects are made on the first update and reused; if a creation gives null, the next
    // update tries again.
    if (!bitIdleEffect)
        bitIdleEffect = ScreenEffects::CreateLocal(LightningEffectName, true, bitIdleEffectParentTransform.get());
    if (!specialIdleEffect)
        specialIdleEffect =
            ScreenEffects::CreateLocal(LightningEffectName, true, specialIdleEffectParentTransform.get());
}

void GUIScrollSubscriptionItem::StartBitGettingProcess() {
    if (GUIPopupManager* popups = GUIPopupManager::InstanceIfExist())
        popups->ShowPopup(GUIPopupType::RenewableSubscription, nullptr, true, true);
}

void GUIScrollSubscriptionItem::BitsChoosingPopup_OnPrePopupHide() {
    // The common effects are cleared by the base; the two made by this kind must be cleared here.
    GUIScrollItem::BitsChoosingPopup_OnPrePopupHide();
    if (bitIdleEffect) bitIdleEffect->Clear();
    if (specialIdleEffect) specialIdleEffect->Clear();
}

void GUIScrollSubscriptionItem::ButtonAnimation_OnComplete(engine::TrackEntry*) {
    // Keeps the button animation repeating: each play runs once, its end schedules the next, and
    // that play ends here again. With a pause of 2 seconds and a clip of 1 second, plays start at
    // 0, 3 and 6 seconds. The row is held through a Ref because the call comes later.
    const engine::Ref<GUIScrollSubscriptionItem> self(this);
    Modules::General::Scheduler::Instance()->CallMethodWithDelay(
        this,
        [self] {
            GUIScrollSubscriptionItem* row = self.get();
            // The row, the animation or its state may be gone after the pause; the cycle then ends
            // quietly.
            if (!row || !row->buttonAnimation || !row->buttonAnimation->state()) return;
            // Played without looping, since a looping clip would leave no room for the pause.
            row->buttonAnimation->state()->SetAnimation(0, row->buttonAnimationName, false);
        },
        delayBetweenAnimations, false);
}

// [SECTION] Offer wall

void GUIScrollOfferWallItem::OnEnable() {
    // This row has no bat and derives from GUIScrollBase directly, so it handles its button and
    // effect itself.
    GUIScrollBase::OnEnable();
    if (offerwallButton) offerwallButton->OnClick += {this, &GUIScrollOfferWallItem::OfferwallButton_OnClick};
    // Made once and kept across disabling; later enables just play it again.
    if (!idleEffectHandler)
        idleEffectHandler = ScreenEffects::CreateLocal(IdleEffectName, true, idleEffectTransform.get());
    if (idleEffectHandler) idleEffectHandler->Play(true);
}

void GUIScrollOfferWallItem::OnDisable() {
    GUIScrollBase::OnDisable();
    if (offerwallButton) offerwallButton->OnClick -= {this, &GUIScrollOfferWallItem::OfferwallButton_OnClick};
    // The effect is stopped, not dropped, so the next enable can replay it.
    if (idleEffectHandler) idleEffectHandler->Stop();
}

void GUIScrollOfferWallItem::BitsChoosingPopup_OnPrePopupHide() {
    if (idleEffectHandler) idleEffectHandler->Clear();
}

void GUIScrollOfferWallItem::OfferwallButton_OnClick() {
    // Offline the player gets the no-internet popup and the method ends, so neither the click
    // event nor the enter time is recorded.
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        if (GUIPopupManager* popups = GUIPopupManager::InstanceIfExist())
            popups->ShowPopup(GUIPopupType::NoInternet, nullptr, true, true);
        return;
    }
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    if (!statistics) return;
    statistics->SendSimpleEvent(AnalyticsKeys::OFFERWALL_BUTTON_CLICK, AnalyticsType::DefaultGame);
    // The time is stored after the click event is sent, and both need the statistics manager.
    statistics->SetLastOfferwallEnter(engine::DateTime::Now());
}
