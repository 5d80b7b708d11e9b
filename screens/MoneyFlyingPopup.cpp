/*
 * Works out coins from the distance of the current level and settles the claim with the proposal
 * manager. A plain claim may go through an interstitial first, depending on how many matches have
 * passed since the last one; either way it ends in ClaimButtonAction, which runs the base claim.
 * The base class keeps the labels, the payment and the hiding, and calls the amount and analytics
 * overrides from its own flow.
 */
#include "screens/MoneyFlyingPopup.h"

#include <cmath>
#include <string>

#include "flight/CustomAdvertisingManager.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/AnalyticsKeys.h"
#include "progression/InGameAbTestData.h"
#include "progression/ProposalManager.h"
#include "progression/StatisticsManager.h"
#include "screens/GUIManager.h"

ENGINE_REGISTER_COMPONENT(MoneyFlyingPopup);

void MoneyFlyingPopup::InitializeCoins() {
    LevelsManager* levels = LevelsManager::InstanceIfExist();
    const Level* level = levels ? levels->CurrentLevel() : nullptr;
    const float distance = level ? level->Distance() : 0.0f;
    ProposalManager* proposals = CachedProposalManager();
    const float multiplier = proposals ? proposals->FlyingMoneyMultiplier() : 0.0f;
    // Fractions are dropped before the doubling, so the amount is even: a distance of 150.5 with a
    // multiplier of 0.5 is 75.25, cut to 75, which gives 150 coins. Without a level or a proposal
    // manager it is 0.
    coins = 2 * static_cast<int>(std::trunc(distance * multiplier));
}

void MoneyFlyingPopup::SendSkipPopupAnalytics() {
    // No multiplier entry was chosen, so there is no placement to report.
    if (!currentPopupInfo) return;
    const char* placement = "";
    switch (currentPopupInfo->type) {
        case GUIMoneyPopupMultiplierType::X2:
            placement = "X2ResultCoins";
            break;
        case GUIMoneyPopupMultiplierType::X4:
            placement = "X4ResultCoins";
            break;
        case GUIMoneyPopupMultiplierType::X6:
            placement = "X6ResultCoins";
            break;
        case GUIMoneyPopupMultiplierType::X8:
            placement = "X8ResultCoins";
            break;
        case GUIMoneyPopupMultiplierType::None:
            break;
    }
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    if (!statistics) return;
    const StatisticsManager::EventParameters parameters = {{"placement", std::string(placement)}};
    statistics->SendGameEvent(AnalyticsKeys::VIDEO_SKIP, &parameters, false);
}

void MoneyFlyingPopup::ClaimButton_OnClick() {
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    CustomAdvertisingManager* ads = CustomAdvertisingManager::Instance();
    // The gap must exceed the delay. With a delay of 3 and the last interstitial at match 7, a
    // count of 10 gives 3 > 3, which fails, and the claim is immediate; a count of 11 shows the ad
    // first.
    if (statistics && ads &&
        statistics->MatchesCount() - statistics->LastMatchWithInterstitial() >
            statistics->InGameAbTestData()->interstitialMatchDelay) {
        GUIManager::InputDisable(this);
        const engine::Ref<MoneyFlyingPopup> self(this);
        ads->ShowInterstitial(AfterResultPlacement, [self] {
            MoneyFlyingPopup* popup = self.get();
            if (!popup) return;
            GUIManager::InputEnable(popup);
            popup->ClaimButtonAction();
        });
        return;
    }
    ClaimButtonAction();
}

void MoneyFlyingPopup::ClaimButtonAction() {
    // The qualified call runs the base claim, which credits the coins and hides the popup; an
    // unqualified one would re-enter the override above.
    MoneyOfflinePopup::ClaimButton_OnClick();
    if (ProposalManager* proposals = CachedProposalManager()) proposals->ClaimMoneyFlyingCoins(false);
}

void MoneyFlyingPopup::ClaimXButton_OnClick() {
    TryShowRewardedVideo();
    if (ProposalManager* proposals = CachedProposalManager()) proposals->ClaimMoneyFlyingCoins(true);
}
