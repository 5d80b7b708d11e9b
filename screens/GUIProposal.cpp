// The stand-alone offer views: the base wiring and its three kinds.
#include "screens/GUIProposal.h"

#include "platform/anim/AnimationState.h"
#include "platform/core/StaticState.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/ProposalManager.h"
#include "screens/GUICoinsMultiplierProposal.h"
#include "screens/GUIDailyGiftProposal.h"
#include "screens/GUIFreeChestProposal.h"
#include "screens/GUIProposalControl.h"
#include "screens/GUIScreenManager.h"
#include "screens/ScreenEffects.h"
#include "world/ParticleSystemHandler.h"

ENGINE_REGISTER_COMPONENT(GUICoinsMultiplierProposal);
ENGINE_REGISTER_COMPONENT(GUIDailyGiftProposal);
ENGINE_REGISTER_COMPONENT(GUIFreeChestProposal);

// [SECTION] Base

void GUIProposal::OnEnable() {
    // The handler is virtual, so each kind only overrides it and must not subscribe to the button
    // again, or a tap would act twice.
    if (proposalMainButton) proposalMainButton->OnClick += {this, &GUIProposal::ProposalMainButton_OnClick};
}

void GUIProposal::OnDisable() {
    if (proposalMainButton) proposalMainButton->OnClick -= {this, &GUIProposal::ProposalMainButton_OnClick};
}

// [SECTION] Daily gift

void GUIDailyGiftProposal::Start() {
    // A shine that is already set is kept and just played. The base Start comes last and runs
    // Init.
    if (!shineEffect) shineEffect = ScreenEffects::CreateLocal(ShineEffectName, true, effectParentTransform.get());
    if (shineEffect) shineEffect->Play(true);
    GUIProposal::Start();
}

void GUIDailyGiftProposal::ProposalMainButton_OnClick() {
    // Without a screen manager the tap does nothing. GUIProposalControl::ProposalButton_OnClick
    // opens the same screen with the same arguments.
    if (GUIScreenManager* screens = GUIScreenManager::InstanceIfExist())
        screens->HideCurrentAndShow(GUIScreenType::DailyGift, nullptr, true, false, true);
}

// [SECTION] Free chest

engine::Event<>& GUIFreeChestProposal::OnFreeChestClicked() {
    static engine::Event<> event;
    // The reset clears the subscribers and leaves the event object itself in place.
    static engine::StaticReset reset{"GUIFreeChestProposal", [] { event.Clear(); }};
    return event;
}

void GUIFreeChestProposal::OnEnable() {
    GUIProposal::OnEnable();
    ProposalManager::OnFreeChestStateChange() += {this, &GUIFreeChestProposal::ProposalManager_OnFreeChestStateChange};
    ProposalManager::OnFreeChestTimerTimeChange() +=
        {this, &GUIFreeChestProposal::ProposalManager_OnFreeChestTimerTimeChange};
    // The chest may sit on a child that has not woken yet: its state comes from Initialize.
    if (chestAnimation && chestAnimation->Initialize() && chestAnimation->state())
        chestAnimation->state()->Complete += {this, &GUIFreeChestProposal::ChestAnimation_OnComplete};
}

void GUIFreeChestProposal::OnDisable() {
    ProposalManager::OnFreeChestStateChange() -= {this, &GUIFreeChestProposal::ProposalManager_OnFreeChestStateChange};
    ProposalManager::OnFreeChestTimerTimeChange() -=
        {this, &GUIFreeChestProposal::ProposalManager_OnFreeChestTimerTimeChange};
    // Only an existing state is looked up here; unlike OnEnable, there is no need to initialize
    // the animation just to unsubscribe.
    if (chestAnimation && chestAnimation->state())
        chestAnimation->state()->Complete -= {this, &GUIFreeChestProposal::ChestAnimation_OnComplete};
    GUIProposal::OnDisable();
}

void GUIFreeChestProposal::Init() {
    ProposalManager* proposals = ProposalManager::InstanceIfExist();
    // With no proposal manager the chest counts as available, so the view shows its active side
    // and the button can be tapped.
    const bool available = !proposals || proposals->IsFreeChestAvailable();
    UpdateChestLayouter(available);
    if (proposalMainButton) proposalMainButton->SetEnabled(available);
}

// The two layouts are always switched to opposite states. The timer text is filled only for the
// waiting side, and a missing manager gives 0 seconds, shown as 00:00:00.
void GUIFreeChestProposal::UpdateChestLayouter(bool isActive) {
    if (activeChestLayouter) activeChestLayouter->SetActive(isActive);
    if (notActiveChestLayouter) notActiveChestLayouter->SetActive(!isActive);
    if (isActive) return;
    ProposalManager* proposals = ProposalManager::InstanceIfExist();
    UpdateTime(proposals ? proposals->FreeChestTimeLeft() : 0);
}

void GUIFreeChestProposal::UpdateTime(int time) {
    if (timerLabel) timerLabel->SetText(GUIProposalControl::CountdownText(time));
}

void GUIFreeChestProposal::ProposalManager_OnFreeChestStateChange(bool isActive) {
    // Only the change to ready is handled; the waiting side is set up by Init.
    if (!isActive) return;
    UpdateChestLayouter(true);
    // A ready chest that could not be tapped would wait for the next start.
    if (proposalMainButton) proposalMainButton->SetEnabled(true);
}

void GUIFreeChestProposal::ChestAnimation_OnComplete(engine::TrackEntry* entry) {
    // Set again on every completion, so a changed delayBetweenAnimation is picked up the next time
    // the animation completes.
    if (entry) entry->SetDelay(delayBetweenAnimation);
}
