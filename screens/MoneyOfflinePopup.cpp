/*
 * Offers coins for the time spent away and pays them once claimed. Awake reads the time away, Show
 * turns it into a plain and a multiplied amount, and the claim button stays disabled until its
 * entrance has ended. A plain claim credits coins, stores what the next offline popup starts from
 * and hides the popup; a finished rewarded video pays the multiplied amount instead. If the game
 * goes to the background first, the amount can be stored rather than paid. The amount, analytics
 * and claim steps are virtual, so a subclass can replace them and keep this flow.
 */
#include "screens/MoneyOfflinePopup.h"

#include <cmath>

#include "flight/CustomAdvertisingManager.h"
#include "flight/GameManager.h"
#include "framework/Scheduler.h"
#include "guikit/text/SpriteTextMesh.h"
#include "guikit/tweens/TransformTweens.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/Debug.h"
#include "platform/core/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/UIItem.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/sprites/BaseSprite.h"
#include "progression/AnalyticsKeys.h"
#include "progression/ProposalManager.h"
#include "progression/StatisticsManager.h"
#include "progression/UpgradeManager.h"
#include "publisher/ad/QuelbyADRewardLogic.h"
#include "screens/GUIPopupManager.h"
#include "screens/ScreenEffects.h"
#include "world/ParticleSystemHandler.h"

ENGINE_REGISTER_COMPONENT(MoneyOfflinePopup);

namespace {

void Simulate(const std::vector<engine::Ref<engine::ParticleSystem>>& systems, float time) {
    for (const auto& system : systems) {
        if (system) system->Simulate(time, true, false);
    }
}

}  // namespace

ProposalManager* MoneyOfflinePopup::CachedProposalManager() {
    // The lookup is repeated on each call until an instance is found, so a call made before the
    // manager exists does not fix the result at null.
    if (!cachedProposalManager) cachedProposalManager = ProposalManager::InstanceIfExist();
    return cachedProposalManager.get();
}

void MoneyOfflinePopup::Awake() {
    if (ProposalManager* proposals = CachedProposalManager()) timeOffline = proposals->TimeOffline();
}

// [SECTION] Show and hide

void MoneyOfflinePopup::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    GUIPopup::Show(onFinished, isImmediately, delay, callInvokes);
    isAdFreePopup = true;
    if (claimXButton) claimXButton->gameObject()->SetActive(!isAdFreePopup);
    // The order matters: the multiplied amount is computed from coins, and the labels below print
    // both results.
    InitializeCoins();
    InitializeMultipliedCoins();
    if (claimLabel) claimLabel->SetText(std::to_string(coins));
    if (claimXLabel) claimXLabel->SetText(std::to_string(multipliedCoins));

    // Taps wait for the button's appearance; the delay runs in game time.
    if (claimButton) claimButton->SetEnabled(false);
    const engine::Ref<MoneyOfflinePopup> self(this);
    Modules::General::Scheduler::Instance()->CallMethodWithDelay(
        this,
        [self] {
            MoneyOfflinePopup* popup = self.get();
            if (!popup) return;
            // With no tween there is no finish to wait for, so the button is enabled as soon as
            // the delay is over.
            if (!popup->claimButtonTween) {
                if (popup->claimButton) popup->claimButton->SetEnabled(true);
                return;
            }
            // Set before the tween is enabled, so that its finish cannot be missed.
            popup->claimButtonTween->SetOnFinishedDelegate([self](Modules::Legacy::Tweens::ITweener*) {
                if (MoneyOfflinePopup* shown = self.get(); shown && shown->claimButton)
                    shown->claimButton->SetEnabled(true);
            });
            popup->claimButtonTween->SetEnabled(true);
        },
        claimButtonTweenDelay, false);

    if (!effectHandler)
        effectHandler = ScreenEffects::CreateLocal(SparklesEffectName, true, sparkleEffectParentTransform.get());
    if (effectHandler) {
        idleParticles = effectHandler->particleSystems;
        effectHandler->Play(true);
    }
}

void MoneyOfflinePopup::Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    ScreenEffects::ClearAndHide(effectHandler);
    ScreenEffects::ClearAndHide(animationEffectHandler);
    GUIPopup::Hide(onFinished, isImmediately, delay, callInvokes);
}

void MoneyOfflinePopup::Update() {
    // The effects keep moving while the game is paused.
    if (engine::Time::timeScale() > 0.0f) return;
    // Scaled delta time is zero while the time scale is zero, so the step has to use unscaled
    // time.
    const float time = engine::Time::unscaledDeltaTime();
    Simulate(idleParticles, time);
    Simulate(moneyParticles, time);
}

// [SECTION] Amounts

void MoneyOfflinePopup::InitializeCoins() {
    ProposalManager* proposals = CachedProposalManager();
    UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
    const float price = upgrades ? upgrades->OfflineEarningUpgradesPrice() : 0.0f;
    const float minDelay = proposals ? proposals->MinDelayForOfflinePopup() : 0.0f;
    const float maxDelay = proposals ? proposals->MaxDelayForOfflinePopup() : 0.0f;
    // Places the time away within the delay range: with limits of 600 and 3600 seconds, 2100
    // seconds gives 0.5.
    const float t = engine::Mathf::InverseLerp(minDelay, maxDelay, static_cast<float>(timeOffline.TotalSeconds()));
    // Skipped money is added before the limits and the doubling. With a price of 1000, a t of 0.5
    // and 100 skipped coins, value is 600 and coins become 1200.
    float value = price * t + static_cast<float>(proposals ? proposals->SkippedMoneyForOfflineReward() : 0);
    const float floor = proposals ? proposals->MinRewardForOffline() : 0.0f;
    // The floor is tested first, so it wins even when it is above price; otherwise price caps the
    // whole sum, skipped money included.
    if (value < floor) {
        value = floor;
    } else if (value > price) {
        value = price;
    }
    coins = 2 * static_cast<int>(std::trunc(value));
}

void MoneyOfflinePopup::InitializeMultipliedCoins() {
    const GUIMoneyPopupMultiplierType baseType =
        popupType == GUIPopupType::MoneyFlying ? GUIMoneyPopupMultiplierType::X2 : GUIMoneyPopupMultiplierType::X4;
    const GUIMoneyPopupMultiplierType offeredType = GUIMoneyPopupMultiplierType::None;
    const CoinsMultiplierInfo* candidate = nullptr;
    for (const CoinsMultiplierInfo& info : multipliersInfos) {
        // The loop does not stop at a match, so if a type is listed twice the last entry counts.
        if (info.type == baseType) currentPopupInfo = &info;
        if (info.type == offeredType) candidate = &info;
    }
    if (candidate && (!currentPopupInfo || candidate->multiplier > currentPopupInfo->multiplier))
        currentPopupInfo = candidate;
    // Without an entry the method leaves the sprite and multipliedCoins as they were.
    if (!currentPopupInfo) {
        engine::Debug::LogWarning(std::string("Can't find popup info for type ") + engine::ToString(baseType));
        return;
    }
    currentPopupMultiplierType = currentPopupInfo->type;
    if (coinsMultiplierSprite) coinsMultiplierSprite->SetSprite(currentPopupInfo->spriteName);
    // The factor comes from the entry, not from the name of its type: 1200 coins with a multiplier
    // of 4 give 4800.
    multipliedCoins = coins * currentPopupInfo->multiplier;
}

// [SECTION] Claims

void MoneyOfflinePopup::SetSkippedMoney(int value, GUIMoneyPopupMultiplierType type) {
    // Popups that do not store rewards stop here, so the claim paths can call this without
    // checking the flag themselves.
    if (!isNeedToStoreReward) return;
    ProposalManager* proposals = CachedProposalManager();
    if (!proposals) return;
    proposals->SetSkippedMoneyForOfflineReward(value);
    proposals->SetSkippedOfflineMultiplierType(type);
}

void MoneyOfflinePopup::SendSkipPopupAnalytics() {
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    if (!statistics) return;
    const StatisticsManager::EventParameters parameters = {{"placement", std::string("X2OfflineCoins")}};
    statistics->SendGameEvent(AnalyticsKeys::VIDEO_SKIP, &parameters, false);
}

void MoneyOfflinePopup::ClaimButton_OnClick() {
    // GameManager_OnGameSuspend checks this flag; with it set, a reward that has been paid is not
    // stored as skipped as well.
    isRewardTaken = true;
    if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist())
        statistics->AddCoins(static_cast<float>(coins));
    // The next offline popup starts from these, not from nothing.
    SetSkippedMoney(SkippedMoneyAfterClaim, GUIMoneyPopupMultiplierType::None);
    // A virtual call, so a subclass reports its own placement from this shared claim.
    SendSkipPopupAnalytics();
    Hide();
}

bool MoneyOfflinePopup::TryShowRewardedVideo() {
    QuelbyADRewardLogic* videos = QuelbyMoveBehaviourSingleton<QuelbyADRewardLogic>::Instance();
    if (videos && videos->IsADReady()) {
        const engine::Ref<MoneyOfflinePopup> self(this);
        // The handler is in place before the ad starts, and it checks self again because the popup
        // may be gone by the time the ad ends.
        videos->SetAdFinshResult([self](bool isComplete, const std::string& positionId) {
            if (MoneyOfflinePopup* popup = self.get()) popup->AdFinsh(isComplete, positionId);
        });
        videos->ShowAd();
        // True means only that an ad was started; whether it pays is decided in AdFinsh.
        return true;
    }
    if (GUIPopupManager* popups = GUIPopupManager::InstanceIfExist())
        popups->ShowPopup(GUIPopupType::NoVideo, nullptr, true, true, false);
    return false;
}

void MoneyOfflinePopup::ClaimXButton_OnClick() {
    if (!TryShowRewardedVideo()) engine::Debug::Log("QY-----没有激励视频");
}

void MoneyOfflinePopup::AdFinsh(bool isComplete, const std::string&) {
    // An ad that was not completed pays nothing and leaves the popup open for a plain claim.
    if (isComplete) GetVideoReward();
}

void MoneyOfflinePopup::GetVideoReward() {
    isRewardTaken = true;
    if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist())
        statistics->AddCoins(static_cast<float>(multipliedCoins));
    // A video claim carries nothing over, unlike the plain claim, which stores
    // SkippedMoneyAfterClaim.
    SetSkippedMoney(0, GUIMoneyPopupMultiplierType::None);
    Hide();
}

// [SECTION] Events

void MoneyOfflinePopup::PopupAnimation_State_Event(engine::TrackEntry*, const engine::SkeletonEvent* e) {
    // The animation can raise other events too; only the configured name starts the gold effect.
    if (!e || e->name() != popupAnimationEffectEvent) return;
    if (!animationEffectHandler) {
        animationEffectHandler = ScreenEffects::CreateLocal(GoldEffectName, false, popupAnimationEffectTransform.get());
        if (animationEffectHandler) moneyParticles = animationEffectHandler->particleSystems;
    }
    if (animationEffectHandler) animationEffectHandler->Play(true);
}

void MoneyOfflinePopup::GameManager_OnGameSuspend(bool isEnteredBackground, bool, engine::TimeSpan) {
    // Only an unclaimed reward of a popup that stores rewards is saved, and only on the way into
    // the background; a call with isEnteredBackground false changes nothing.
    if (!isEnteredBackground || !isNeedToStoreReward || isRewardTaken) return;
    CustomAdvertisingManager* ads = CustomAdvertisingManager::Instance();
    // While a full-screen ad is showing the popup stays open, so that the ad's result can still
    // pay the reward.
    if (ads && ads->IsFullScreenAdShowingNow()) return;
    // The shown (already doubled) amount is what the next offline popup adds.
    SetSkippedMoney(coins, currentPopupMultiplierType);
    Hide();
}

void MoneyOfflinePopup::OnEnable() {
    GUIPopup::OnEnable();
    if (claimButton) claimButton->OnClick.Add({this, &MoneyOfflinePopup::ClaimButton_OnClick});
    if (claimXButton) claimXButton->OnClick.Add({this, &MoneyOfflinePopup::ClaimXButton_OnClick});
    if (popupAnimation && popupAnimation->state())
        popupAnimation->state()->Event.Add({this, &MoneyOfflinePopup::PopupAnimation_State_Event});
    GameManager::OnGameSuspend() += {this, &MoneyOfflinePopup::GameManager_OnGameSuspend};
}

void MoneyOfflinePopup::OnDisable() {
    // Mirrors OnEnable: the popup's own handlers come off first and the base class is disabled
    // last.
    if (claimButton) claimButton->OnClick.Remove({this, &MoneyOfflinePopup::ClaimButton_OnClick});
    if (claimXButton) claimXButton->OnClick.Remove({this, &MoneyOfflinePopup::ClaimXButton_OnClick});
    if (popupAnimation && popupAnimation->state())
        popupAnimation->state()->Event.Remove({this, &MoneyOfflinePopup::PopupAnimation_State_Event});
    GameManager::OnGameSuspend() -= {this, &MoneyOfflinePopup::GameManager_OnGameSuspend};
    GUIPopup::OnDisable();
}
