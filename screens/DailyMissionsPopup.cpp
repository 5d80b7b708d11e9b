/*
 * Drives a popup with one row per mission, a bonus slot and a countdown to the next set. Show
 * fills the rows, then the masks, then the bonus; the masks need the list and the row height that
 * InitializeItems provides. Later changes arrive as MissionsManager events, which run the same
 * fill methods again, while Update refreshes the countdown. The mission list belongs to the
 * manager: the popup keeps a pointer to it and sorts it in place. mainRewardCurrentState, set by
 * InitializeProgress, decides whether a bonus claim is accepted and whether the countdown is
 * written.
 */
#include "screens/DailyMissionsPopup.h"

#include <algorithm>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/format/Format.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/time/TimeSpan.h"
#include "progression/MissionBase.h"
#include "progression/MissionGenerator.h"
#include "progression/MissionProgressType.h"
#include "progression/MissionsManager.h"
#include "screens/GUIManager.h"
#include "screens/ScreenEffects.h"
#include "world/ParticleSystemHandler.h"

ENGINE_REGISTER_COMPONENT(DailyMissionsPopup);

namespace {

void ShowGroup(const std::vector<engine::Ref<engine::GameObject>>& group, bool active) {
    for (const auto& object : group) {
        if (object) object->SetActive(active);
    }
}

MissionProgressType StateOf(const engine::Ref<MissionBase>& mission) {
    // A null mission counts as None, so a set that holds one does not reach the all-claimed state.
    return mission ? mission->MissionProgressState() : MissionProgressType::None;
}

void Layout(const engine::Ref<GUILayouter>& layouter) {
    if (layouter) layouter->UpdateLayout();
}

}  // namespace

engine::Event<>& DailyMissionsPopup::OnNotificationStateChanged() {
    static engine::Event<> e;
    static engine::StaticReset reset{"DailyMissionsPopup", [] { e.Clear(); }};
    return e;
}

std::string DailyMissionsPopup::CountdownText(engine::TimeSpan left) {
    // A next set already due shows zeros, not a negative countdown.
    if (left.Ticks() < 0) left = engine::TimeSpan(0);
    // Whole days are left out: a span of 26 hours, 3 minutes and 4 seconds reads 02:03:04.
    return engine::Format("{0:00}:{1:00}:{2:00}", left.Hours(), left.Minutes(), left.Seconds());
}

void DailyMissionsPopup::OrderMissions(std::vector<engine::Ref<MissionBase>>& missions) {
    using P = MissionProgressType;
    // Each place is compared with all later ones and swapped when the later state should come
    // first. Claimed, InProgress, Reached becomes InProgress, Claimed, Reached, then Reached,
    // Claimed, InProgress, and at last Reached, InProgress, Claimed. Missions of equal state may
    // change their order among themselves. Writing p + 1 < size() avoids the unsigned wrap of
    // size() - 1 on an empty list.
    for (std::size_t p = 0; p + 1 < missions.size(); ++p) {
        for (std::size_t q = p + 1; q < missions.size(); ++q) {
            if (!missions[p] || !missions[q]) continue;
            const P at = StateOf(missions[p]);
            const P later = StateOf(missions[q]);
            if ((at == P::InProgress && later == P::Reached) ||
                (at == P::Claimed && (later == P::Reached || later == P::InProgress))) {
                std::swap(missions[p], missions[q]);
            }
        }
    }
}

MissionsManager* DailyMissionsPopup::CachedMissionsManager() {
    // Looked up again on each call until a manager exists.
    if (!cachedMissionsManager) cachedMissionsManager = MissionsManager::InstanceIfExist();
    return cachedMissionsManager.get();
}

// [SECTION] Activation, show and hide

void DailyMissionsPopup::OnEnable() {
    GUIPopup::OnEnable();
    if (claimButton) claimButton->OnClick += {this, &DailyMissionsPopup::ClaimButton_OnClick};
    if (backgroundButton) backgroundButton->OnClick += {this, &DailyMissionsPopup::BackgroundButton_OnClick};
    MissionsManager::OnMissionClaimed() += {this, &DailyMissionsPopup::MissionsManager_OnMissionClaimed};
    MissionsManager::OnMissionsGenerated() += {this, &DailyMissionsPopup::MissionsManager_OnMissionsGenerated};
}

// The manager's events are reached through static functions and do not depend on this popup, so it
// has to unsubscribe itself. Changes missed while disabled are picked up by the next Show, which
// fills everything anew.
void DailyMissionsPopup::OnDisable() {
    if (claimButton) claimButton->OnClick -= {this, &DailyMissionsPopup::ClaimButton_OnClick};
    if (backgroundButton) backgroundButton->OnClick -= {this, &DailyMissionsPopup::BackgroundButton_OnClick};
    MissionsManager::OnMissionClaimed() -= {this, &DailyMissionsPopup::MissionsManager_OnMissionClaimed};
    MissionsManager::OnMissionsGenerated() -= {this, &DailyMissionsPopup::MissionsManager_OnMissionsGenerated};
    GUIPopup::OnDisable();
}

void DailyMissionsPopup::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    GUIPopup::Show(onFinished, isImmediately, delay, callInvokes);
    MissionsManager* missions = CachedMissionsManager();
    if (missions && missions->IsNewMissionsNotificationNeeded()) {
        // Cleared before the event, so listeners that query the manager see the new state.
        missions->SetIsNewMissionsNotificationNeeded(false);
        OnNotificationStateChanged().Invoke();
    }
    InitializeItems();
    InitializeMasks();
    InitializeProgress();
}

void DailyMissionsPopup::Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    ScreenEffects::ClearAndHide(rewardIdleEffect);
    GUIPopup::Hide(onFinished, isImmediately, delay, callInvokes);
}

void DailyMissionsPopup::CloseButton_OnClick() {
    // Clicks on the background come through here too.
    if (rewardIdleEffect) {
        rewardIdleEffect->Clear();
        rewardIdleEffect->Stop();
    }
    GUIPopup::CloseButton_OnClick();
}

void DailyMissionsPopup::Update() { UpdateTimerLabel(engine::Time::deltaTime()); }

// [SECTION] Rows

float DailyMissionsPopup::YOffset() {
    // Measures the distance between rows once, from the first row, and keeps it unscaled; the
    // multiplier is applied on return, so a later change of scale still counts. A height of 100
    // stores 115 and gives 230 at a multiplier of 2. Until a first row exists the result is the
    // bare gap, and nothing is stored.
    if (yOffset < 0.0f && !currentMissionsSlots.empty() && currentMissionsSlots.front()) {
        const GUILayoutCell* cell = currentMissionsSlots.front()->rootLayoutCell.get();
        float height = cell ? cell->ReceivedRect().height : 0.0f;
        // A row that no layouter has placed yet is as tall as its fixed cell.
        if (height <= 0.0f && cell) height = cell->SizeValue();
        yOffset = height + MISSION_SLOTS_OFFSET;
    }
    return (yOffset < 0.0f ? MISSION_SLOTS_OFFSET : yOffset) * GUIManager::GUIMultiplier();
}

void DailyMissionsPopup::InitializeItems() {
    MissionsManager* missions = CachedMissionsManager();
    if (!missions) return;
    currentMissions = &missions->CurrentMissions();
    // This reorders the manager's own list, not a copy.
    OrderMissions(*currentMissions);
    // The popup is laid out before the rows are placed because the steps below read received
    // heights.
    if (popupRootLayouter) {
        popupRootLayouter->Initialize();
        popupRootLayouter->UpdateLayout();
    }
    engine::Transform* content = missionScrollView && missionScrollView->contentContainer
                                     ? missionScrollView->contentContainer.get()
                                     : transform();
    const std::size_t count = currentMissions->size();
    // Rows are reused and only added when short. Going from three missions to two hides the third
    // row below and keeps it for a larger set.
    while (currentMissionsSlots.size() < count) {
        auto* row = missionSlotTemplate.Instantiate<GUIDailyMissionSlot>(content);
        // Without this exit a template that yields no row would loop forever.
        if (!row) break;
        currentMissionsSlots.emplace_back(row);
    }
    for (std::size_t i = 0; i < currentMissionsSlots.size(); ++i) {
        GUIDailyMissionSlot* row = currentMissionsSlots[i].get();
        if (!row) continue;
        row->gameObject()->SetActive(i < count);
        if (i >= count) continue;
        // With a distance of 115 the rows sit at 0, -115 and -230.
        row->transform()->SetLocalPosition(engine::Vector3(0.0f, -YOffset() * static_cast<float>(i), 0.0f));
        row->Initialize((*currentMissions)[i].get());
        if (scrollParentCell && row->rootLayouter) {
            auto& handlers = scrollParentCell->layoutHandlerObjects;
            const engine::Ref<engine::GameObject> object(row->rootLayouter->gameObject());
            // The search keeps a reused row from being registered again each time the items are
            // filled.
            if (std::find(handlers.begin(), handlers.end(), object) == handlers.end()) handlers.push_back(object);
        }
    }
    if (missionScrollView) {
        const float multiplier = GUIManager::GUIMultiplier();
        const float offset = scrollOffsetParentCell ? scrollOffsetParentCell->ReceivedRect().height : 0.0f;
        const float window = scrollViewCell ? scrollViewCell->ReceivedRect().height : 0.0f;
        // The part of the content that does not fit the window. The last row needs no gap after
        // it, so one is taken off: three rows at 115, an offset of 20 and a window of 250 give 345
        // + 20 - 15 - 250 = 100 at a multiplier of 1. Content that fits would give zero or less
        // and is raised to 1.
        const float length =
            YOffset() * static_cast<float>(count) + offset - MISSION_SLOTS_OFFSET * multiplier - window;
        missionScrollView->contentLength = length > 1.0f ? length : 1.0f;
    }
    Layout(scrollParentLayouter);
}

void DailyMissionsPopup::InitializeMasks() {
    // Both masks span all rows together, 345 for three rows at 115; with no list yet the size is
    // 0.
    const float size = YOffset() * static_cast<float>(currentMissions ? currentMissions->size() : 0);
    if (topMaskCell) topMaskCell->SetSizeValue(size);
    if (bottomMaskCell) bottomMaskCell->SetSizeValue(size);
    Layout(topMaskLayouter);
    Layout(bottomMaskLayouter);
}

// [SECTION] Bonus

void DailyMissionsPopup::InitializeProgress() {
    MissionsManager* missions = CachedMissionsManager();
    if (!missions) return;
    if (rewardValueTextMesh) rewardValueTextMesh->SetText(std::to_string(missions->CurrentMainRewardValue()));
    const std::vector<engine::Ref<MissionBase>>& list = missions->CurrentMissions();
    int claimed = 0;
    for (const auto& mission : list) {
        if (StateOf(mission) == MissionProgressType::Claimed) ++claimed;
    }
    const int total = static_cast<int>(list.size());
    // An empty set has nothing claimed: it offers no bonus.
    if (total > 0 && claimed == total) {
        if (progressSprite) progressSprite->SetFillAmount(0.0f);
        ShowGroup(progressGroup, false);
        if (missions->IsBonusRewardWasClaimed()) {
            ShowGroup(timerGroup, true);
            ShowGroup(claimGroup, false);
            // Written at once, as the periodic refresh may be up to a second away.
            WriteCountdown();
            Layout(mainRewardSlotRootLayouter);
            StopIdleEffect();
            mainRewardCurrentState = MainRewardStateType::Claimed;
        } else {
            ShowGroup(timerGroup, false);
            ShowGroup(claimGroup, true);
            PlayIdleEffect();
            Layout(mainRewardSlotRootLayouter);
            mainRewardCurrentState = MainRewardStateType::ReadyToClaim;
        }
        return;
    }
    ShowGroup(progressGroup, true);
    ShowGroup(timerGroup, false);
    ShowGroup(claimGroup, false);
    Layout(mainRewardSlotRootLayouter);
    // The idle effect plays while missions are still open as well; only a claimed bonus stops it.
    PlayIdleEffect();
    if (progressSprite) {
        // Two of three claimed fills about 0.67 and reads 2/3. The test on total avoids dividing
        // by zero for an empty set, which reads 0/0.
        progressSprite->SetFillAmount(total > 0 ? static_cast<float>(claimed) / static_cast<float>(total) : 0.0f);
    }
    if (progressTextMesh) progressTextMesh->SetText(engine::Format("{0}/{1}", claimed, total));
    mainRewardCurrentState = MainRewardStateType::InProgress;
}

void DailyMissionsPopup::WriteCountdown() {
    MissionsManager* missions = CachedMissionsManager();
    MissionGenerator* generator = missions ? missions->GetMissionGenerator() : nullptr;
    if (!timerTextMesh || !generator) return;
    timerTextMesh->SetText(CountdownText(generator->MissionsGenerationNextDate() - missions->CurrentTimerTime()));
}

void DailyMissionsPopup::UpdateTimerLabel(float deltaTime) {
    // Collects frame time and acts once a full second has passed. Any surplus is dropped, so 1.3
    // seconds restarts from 0; the text comes from the manager's time, so this adds no drift to
    // the countdown.
    currentTimerTime += deltaTime;
    if (currentTimerTime < 1.0f) return;
    if (mainRewardCurrentState == MainRewardStateType::Claimed) WriteCountdown();
    currentTimerTime = 0.0f;
}

void DailyMissionsPopup::PlayIdleEffect() {
    // Created on first need and then reused; if creation fails, the next call tries again.
    if (!rewardIdleEffect)
        rewardIdleEffect = ScreenEffects::CreateLocal(IdleEffectName, true, mainRewardIdleEffectAnchor.get());
    if (!rewardIdleEffect) return;
    rewardIdleEffect->gameObject()->SetActive(true);
    rewardIdleEffect->Play(true);
}

void DailyMissionsPopup::StopIdleEffect() {
    if (rewardIdleEffect) rewardIdleEffect->Stop();
}

// [SECTION] Events

void DailyMissionsPopup::ClaimButton_OnClick() {
    MissionsManager* missions = CachedMissionsManager();
    if (!missions || mainRewardCurrentState != MainRewardStateType::ReadyToClaim) return;
    missions->ClaimBonusReward();
    ScreenEffects::PlayOnceLocal("FxDailyMissionMainRewardClaim", mainRewardIdleEffectAnchor.get());
    // Once the manager reports the bonus as taken, this moves the state to Claimed, and further
    // clicks end at the test above.
    InitializeProgress();
}

void DailyMissionsPopup::MissionsManager_OnMissionClaimed(MissionBase*) {
    // Only the bonus slot is refreshed. The rows are not sorted again, so they keep their places
    // until the next Show or a new set.
    InitializeProgress();
    MissionsManager* missions = CachedMissionsManager();
    const bool isAllClaimed = missions && missions->MissionsCountWithProgress(MissionProgressType::Claimed) ==
                                              MissionsManager::MAX_ACTIVE_MISSIONS_COUNT;
    engine::Transform* anchor = isAllClaimed ? (claimButton ? claimButton->transform() : nullptr)
                                             : (progressTextMesh ? progressTextMesh->transform() : nullptr);
    ScreenEffects::PlayOnceLocal("FxDailyMissionUnlockButton", anchor);
    for (auto* tween : {tweenButtonBounceScale.get(), tweenMainRewardScale.get()}) {
        if (!tween) continue;
        // Back to the start first, so a second claim during the bounce plays it from the
        // beginning.
        tween->SetBeginStateImmediately();
        tween->Play(true);
    }
    OnNotificationStateChanged().Invoke();
}

void DailyMissionsPopup::MissionsManager_OnMissionsGenerated() {
    // A new set may differ in size, so rows are added or hidden and sorted before the bonus is
    // worked out from the same list.
    InitializeItems();
    InitializeProgress();
}
