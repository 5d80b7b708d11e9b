/*
 * Runs the chest popup from its showing to a single outcome. Show decides once whether the chest
 * is free and what it costs in gems, and the click handlers test that stored choice instead of
 * working it out again. Both claims end in ClaimChest, which hides the popup and then swaps the
 * current screen for the roulette, while closing gives the chest up and hides the current screen.
 * The flag isClaimed joins these paths: the first outcome sets it, later taps return at once, and
 * the next Show clears it.
 */
#include "screens/GameChestPopup.h"

#include <string>

#include "framework/Scheduler.h"
#include "platform/anim/AnimationState.h"
#include "platform/core/GameObject.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/AnalyticsKeys.h"
#include "progression/InGameAbTestData.h"
#include "progression/ProposalManager.h"
#include "progression/StatisticsManager.h"
#include "screens/GUIManager.h"
#include "screens/GUIScreenManager.h"
#include "screens/ScreenEffects.h"
#include "world/ParticleSystemHandler.h"

ENGINE_REGISTER_COMPONENT(GameChestPopup);

void GameChestPopup::OnEnable() {
    GUIPopup::OnEnable();
    if (claimButton) claimButton->OnClick.Add({this, &GameChestPopup::ClaimButton_OnClick});
    if (claimGemsButton) claimGemsButton->OnClick.Add({this, &GameChestPopup::ClaimGemsButton_OnClick});
}

void GameChestPopup::OnDisable() {
    if (claimButton) claimButton->OnClick.Remove({this, &GameChestPopup::ClaimButton_OnClick});
    if (claimGemsButton) claimGemsButton->OnClick.Remove({this, &GameChestPopup::ClaimGemsButton_OnClick});
    GUIPopup::OnDisable();
}

// [SECTION] Show and hide

void GameChestPopup::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    GUIPopup::Show(onFinished, isImmediately, delay, callInvokes);
    // The same popup can be shown again, so the claim of an earlier show must not block this one.
    isClaimed = false;
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    const int freeRuns =
        statistics && statistics->InGameAbTestData() ? statistics->InGameAbTestData()->minLevelForVideoShowing : 3;
    // With the fallback of 3, match counts 0, 1 and 2 give a free chest and a count of 3 asks for
    // gems. Without statistics the chest is not free.
    isFreeChest = statistics && statistics->MatchesCount() < freeRuns;
    if (claimButton) claimButton->gameObject()->SetActive(isFreeChest);
    if (claimGemsButton) claimGemsButton->gameObject()->SetActive(!isFreeChest);

    if (closeButtonTransform) {
        closeButtonTransform->gameObject()->SetActive(false);
        // The delayed call holds its own reference to the button's transform and tests it when it
        // fires, so it reads no member of the popup.
        const engine::Ref<engine::Transform> close = closeButtonTransform;
        Modules::General::Scheduler::Instance()->CallMethodWithDelay(
            this,
            [close] {
                if (close) close->gameObject()->SetActive(true);
            },
            closeButtonAppearDelay, false);
    }
    if (chestAnimation && chestAnimation->Initialize()) {
        // Tracks left from an earlier show are dropped first, so the looping idle starts on an
        // empty track 0.
        chestAnimation->state()->ClearTracks();
        if (!idleAnimationName.empty()) chestAnimation->state()->SetAnimation(0, idleAnimationName, true);
    }
    ProposalManager* proposals = ProposalManager::InstanceIfExist();
    // Kept for the whole show, so the number on the label is also the amount that the gems claim
    // takes.
    gemsReward = proposals ? proposals->GemsPriceForGameChest() : 0;
    if (claimGemsLabel) claimGemsLabel->SetText(std::to_string(gemsReward));
    shineEffectHandler = ScreenEffects::CreateAtWorld(ShineEffectName, true, gemsEffectParentTransform.get());
}

void GameChestPopup::Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    ScreenEffects::ClearAndHide(shineEffectHandler);
    GUIPopup::Hide(onFinished, isImmediately, delay, callInvokes);
}

// [SECTION] Claims

void GameChestPopup::ClaimButton_OnClick() {
    if (isClaimed || !isFreeChest) return;
    // Input is locked under this popup as the key; ClaimChest's last callback unlocks with the
    // same key.
    GUIManager::InputDisable(this);
    ClaimChest();
}

void GameChestPopup::ClaimGemsButton_OnClick() {
    if (isClaimed || isFreeChest) return;
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    // Exactly the price is enough: 20 gems pay for a price of 20, while 19 return here. isClaimed
    // is still false then, so the popup stays usable.
    if (!statistics || statistics->Gems() < static_cast<float>(gemsReward)) return;
    statistics->DecreaseGems(static_cast<float>(gemsReward));
    ClaimChest();
}

void GameChestPopup::ClaimChest() {
    // Set before Hide, because the buttons can still be tapped while the popup is hiding.
    isClaimed = true;
    const engine::Ref<GameChestPopup> self(this);
    Hide([self](GUIControl*) {
        GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
        if (!screens) return;
        // The popup is gone by the time the roulette shows: its lock then
        // goes with it, and the unlock lets the GUI come back.
        screens->HideCurrentAndShow(
            GUIScreenType::Roulette, [self](GUIControl*) { GUIManager::InputEnable(self.get()); }, false, true, false);
    });
}

void GameChestPopup::CloseButton_OnClick() {
    if (isClaimed) return;
    // Nothing is claimed here, but the flag also shuts out both claim buttons and a second close
    // during the hide.
    isClaimed = true;
    if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist()) {
        statistics->SetIsGameChestGot(false);
        if (GUIScreenManager* screens = GUIScreenManager::InstanceIfExist())
            screens->HideCurrentScreen(nullptr, true, true, false);
        const StatisticsManager::EventParameters parameters = {{"placement", std::string("FreeChestResult")}};
        statistics->SendGameEvent(AnalyticsKeys::VIDEO_SKIP, &parameters, false);
    }
    GUIPopup::CloseButton_OnClick();
}
