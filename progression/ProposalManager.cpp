/*
 * Chooses what the game offers the player outside a run: the free chest, the menu proposal, the
 * video upgrade and the offline earnings popup. It works by reacting to events; OnEnable connects
 * the handlers and OnDisable removes the same ones. Most choices rest on counters and times in
 * CustomPrefs, so they outlast a session, while the menu counters live in memory and are refilled
 * at pre-load. The chest timer moves only when UpdateProposalManager is called. For a chest, the
 * opening time must be saved before the timer starts, because the reminder date is computed from
 * it.
 */
#include "progression/ProposalManager.h"

#include <algorithm>

#include "flight/CustomAdvertisingManager.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "flight/LevelState.h"
#include "framework/CustomGUI.h"
#include "framework/CustomPrefs.h"
#include "framework/utilities/ArrayExtension.h"
#include "platform/core/Application.h"
#include "platform/core/StaticState.h"
#include "platform/gui/GUI.h"
#include "platform/math/Mathf.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/GiftManager.h"
#include "progression/InGameAbTestData.h"
#include "progression/NotificationManager.h"
#include "progression/StatisticsManager.h"
#include "progression/TutorialManager.h"
#include "progression/UpgradeInfo.h"
#include "progression/UpgradeManager.h"
#include "screens/GUIPopup.h"
#include "screens/GUIPopupManager.h"
#include "screens/GUIProposalControl.h"
#include "screens/GUIScreenManager.h"
#include "screens/MenuScreen.h"

ENGINE_REGISTER_COMPONENT(ProposalManager);

namespace {
struct Statics {
    engine::Event<bool> onFreeChestStateChange;
    engine::Event<int> onFreeChestTimerTimeChange;
};
// Created at the first request and emptied by the reset callback, which replaces the whole struct
// and so drops the subscribers of both events.
Statics& statics() {
    static Statics s;
    static engine::StaticReset reset{"ProposalManager", [] { s = Statics{}; }};
    return s;
}
}  // namespace

engine::Event<bool>& ProposalManager::OnFreeChestStateChange() { return statics().onFreeChestStateChange; }
engine::Event<int>& ProposalManager::OnFreeChestTimerTimeChange() { return statics().onFreeChestTimerTimeChange; }

// [SECTION] Lifecycle

void ProposalManager::OnEnable() {
    GameManager::OnGameSuspend() += {this, &ProposalManager::GameManager_OnGameSuspend};
    GameManager::OnGamePreLoad() += {this, &ProposalManager::GameManager_OnGamePreLoad};
    GUIProposalControl::OnFreeChestClicked() += {this, &ProposalManager::GUIProposalControl_OnFreeChestClicked};
    MenuScreen::OnProposalShow() += {this, &ProposalManager::MenuScreen_OnProposalShow};
    // There may be no timer yet; StartFreeChestTimer connects the ones it creates. This line
    // matters when the component is enabled again with a timer still held.
    if (freeChestTimer) freeChestTimer->OnTimerChanged += {this, &ProposalManager::FreeChestTimer_OnTimerChanged};
    StatisticsManager::OnMatchesCountChanged() += {this, &ProposalManager::StatisticsManager_OnMatchesCountChanged};
    Level::OnBestScoreLineReached() += {this, &ProposalManager::Level_OnBestScoreLineReached};
    Level::OnLevelStateChanged() += {this, &ProposalManager::Level_OnLevelStateChanged};
    CustomGUI::OnDebugGUI() += {this, &ProposalManager::CustomGUI_OnDebugGUI};
    GUIPopup::OnHide() += {this, &ProposalManager::GUIPopup_OnHide};
    // The remembered menu proposal doesn't carry over: each enable starts from None.
    SetLastMenuProposalType(MenuScreenProposalType::None);
}

// Must mirror OnEnable line by line; a handler left behind would still point at this component
// after it is disabled.
void ProposalManager::OnDisable() {
    GameManager::OnGameSuspend() -= {this, &ProposalManager::GameManager_OnGameSuspend};
    GameManager::OnGamePreLoad() -= {this, &ProposalManager::GameManager_OnGamePreLoad};
    GUIProposalControl::OnFreeChestClicked() -= {this, &ProposalManager::GUIProposalControl_OnFreeChestClicked};
    MenuScreen::OnProposalShow() -= {this, &ProposalManager::MenuScreen_OnProposalShow};
    if (freeChestTimer) freeChestTimer->OnTimerChanged -= {this, &ProposalManager::FreeChestTimer_OnTimerChanged};
    StatisticsManager::OnMatchesCountChanged() -= {this, &ProposalManager::StatisticsManager_OnMatchesCountChanged};
    Level::OnBestScoreLineReached() -= {this, &ProposalManager::Level_OnBestScoreLineReached};
    Level::OnLevelStateChanged() -= {this, &ProposalManager::Level_OnLevelStateChanged};
    CustomGUI::OnDebugGUI() -= {this, &ProposalManager::CustomGUI_OnDebugGUI};
    GUIPopup::OnHide() -= {this, &ProposalManager::GUIPopup_OnHide};
}

void ProposalManager::UpdateProposalManager(float deltaTime) {
    // No timer exists until a wait has been started.
    if (freeChestTimer) freeChestTimer->UpdateTimer(deltaTime);
}

// [SECTION] Free chest

engine::DateTime ProposalManager::NextFreeChestDate() const {
    // The saved opening time plus the interval. NotificationManager takes its chest reminder from
    // here.
    return CustomPrefs::GetDateTime(LastFreeChestTimeKey).AddSeconds(secondsBetweenFreeChestProposals);
}

void ProposalManager::GameManager_OnGamePreLoad() {
    const engine::DateTime last = CustomPrefs::GetDateTime(LastFreeChestTimeKey);
    // If the clock was set back the difference is negative. Clamping it to 0 keeps the wait from
    // growing beyond one full interval.
    const double elapsed = std::max(0.0, (engine::DateTime::Now() - last).TotalSeconds());
    // Resumes the rest of a wait that began in an earlier session: with an interval of 3600
    // seconds and a chest opened 600 seconds ago, the timer runs for 3000. After a full interval
    // no timer is started.
    if (elapsed < secondsBetweenFreeChestProposals)
        StartFreeChestTimer(static_cast<float>(secondsBetweenFreeChestProposals - elapsed));
    ResetMenuProposalCounters();
}

void ProposalManager::StartFreeChestTimer(float seconds) {
    // Detached before the assignment below destroys the old timer.
    if (freeChestTimer) freeChestTimer->OnTimerChanged -= {this, &ProposalManager::FreeChestTimer_OnTimerChanged};
    freeChestTimer = std::make_unique<GUITimer>(seconds);
    freeChestTimer->OnTimerChanged += {this, &ProposalManager::FreeChestTimer_OnTimerChanged};
    // Sends false while the new timer runs, so listeners learn that the chest is closed.
    OnFreeChestStateChange().Invoke(!freeChestTimer->IsActive());
    // The reminder reads NextFreeChestDate and not this timer, so the saved opening time must
    // already be current.
    if (NotificationManager* notifications = NotificationManager::InstanceIfExist())
        notifications->UpdateNotification(LocalNotificationType::FreeChest);
}

void ProposalManager::FreeChestTimer_OnTimerChanged(int seconds) {
    // Zero isn't passed on as a time; the end of the wait is told through the state event instead.
    if (seconds != 0) OnFreeChestTimerTimeChange().Invoke(seconds);
    // The timer reports the seconds held before its last step, so a step that
    // ends it from 1 or more reports no 0: the end is read off the timer.
    if (seconds == 0 || !freeChestTimer->IsActive()) OnFreeChestStateChange().Invoke(true);
}

void ProposalManager::GUIProposalControl_OnFreeChestClicked() {
    // A click can arrive while the chest is still waiting, and must then neither restart the wait
    // nor open the roulette.
    if (!IsFreeChestAvailable()) return;
    // Saved before StartFreeChestTimer runs below, or the reminder would be dated from the
    // previous chest.
    CustomPrefs::SetDateTime(LastFreeChestTimeKey, engine::DateTime::Now());
    if (auto* statistics = StatisticsManager::InstanceIfExist())
        statistics->SendSimpleEvent(FreeChestOpenEvent, AnalyticsType::DefaultGame);
    if (auto* screens = GUIScreenManager::InstanceIfExist()) {
        // The roulette is opened from the callback, so the current screen is hidden first. The
        // preference is written before the roulette screen is shown.
        screens->HideCurrentScreen([screens](GUIControl*) {
            if (auto* menu = screens->ScreenByType<MenuScreen>(GUIScreenType::Menu)) menu->RemovePnl();
            engine::PlayerPrefs::SetInt(RouletteShowPrefsKey, 1);
            screens->ShowScreen(GUIScreenType::Roulette);
        });
    }
    // Stands outside the callback, so the new wait begins even when there is no screen manager.
    StartFreeChestTimer(secondsBetweenFreeChestProposals);
}

// [SECTION] Menu proposal

void ProposalManager::ResetMenuProposalCounters() {
    // Gives each basic proposal its full number of showings again.
    for (auto& info : basicProposalsAvailabilityInfos)
        info.matchesCountShowingOnScreenLeft = info.matchesCountShowingOnScreen;
}

bool ProposalManager::IsMenuProposalTypeAvailable(MenuScreenProposalType type) const {
    switch (type) {
        case MenuScreenProposalType::FreeChest:
            return IsFreeChestAvailable();
        case MenuScreenProposalType::DailyGift: {
            const GiftManager* gifts = GiftManager::InstanceIfExist();
            return gifts && gifts->IsDailyGiftAvailable();
        }
        // Other types have no availability rule, so listing them among the basic or special
        // proposals has no effect; they can come up just as the default.
        default:
            return false;
    }
}

MenuScreenProposalType ProposalManager::MenuProposalType() {
    // One reset at most: entries whose counts stay at 0 would otherwise make
    // the search go round for ever.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // List order is priority: the first available entry with showings left wins. Say the chest
        // is available with 0 left and a full count of 3, and the gift isn't available. The first
        // pass finds no entry to return, the reset gives the chest 3, and the second pass returns
        // it.
        bool anyAvailable = false;
        for (const auto& info : basicProposalsAvailabilityInfos) {
            if (!IsMenuProposalTypeAvailable(info.proposalType)) continue;
            anyAvailable = true;
            if (info.matchesCountShowingOnScreenLeft >= 1) return info.proposalType;
        }
        // With nothing available a reset couldn't help, so the counters are kept as they are.
        if (!anyAvailable || attempt > 0) break;
        ResetMenuProposalCounters();
    }
    // Special proposals have no counters, so an available one is returned each time the basic ones
    // yield nothing.
    for (MenuScreenProposalType type : specialProposalsAvailabilityInfos)
        if (IsMenuProposalTypeAvailable(type)) return type;
    return defaultMenuScreenProposalType;
}

void ProposalManager::MenuScreen_OnProposalShow(MenuScreenProposalType type) {
    auto it =
        std::find_if(basicProposalsAvailabilityInfos.begin(), basicProposalsAvailabilityInfos.end(),
                     [type](const MenuScreenProposalAvailabilityInfo& info) { return info.proposalType == type; });
    // A showing is used up here and not in MenuProposalType, so asking for the type costs nothing.
    // The count may drop below 0, which the test for at least 1 allows for. Types outside the
    // basic list aren't counted.
    if (it != basicProposalsAvailabilityInfos.end()) --it->matchesCountShowingOnScreenLeft;
}

// Proposals wait for the upgrade tutorial to begin; without a tutorial manager they stay off.
bool ProposalManager::IsMenuScreenProposalsAvailable() const {
    const TutorialManager* tutorials = TutorialManager::InstanceIfExist();
    return tutorials && (tutorials->IsUpgradeTutorialActive() || tutorials->IsUpgradeTutorialFinished());
}

// Stored as a plain number, so changing the enum's values would change the meaning of saved data.
MenuScreenProposalType ProposalManager::LastMenuProposalType() const {
    return static_cast<MenuScreenProposalType>(CustomPrefs::GetInt(LastMenuProposalTypeKey, 0));
}

void ProposalManager::SetLastMenuProposalType(MenuScreenProposalType value) {
    CustomPrefs::SetInt(LastMenuProposalTypeKey, static_cast<int>(value));
}

// [SECTION] Coins

float ProposalManager::FlyingMoneyMultiplier() {
    UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
    // Without an upgrade manager the curve is read at 0, as if no upgrade had been bought.
    const float completeness = upgrades ? upgrades->UpgradesCompletnessFactor() : 0.0f;
    // The curve turns upgrade progress into a position between the two limits: with limits 1 and
    // 3, a curve value of 0.5 gives 2.
    return engine::Mathf::Lerp(minFlyingMoneyMultiplier, maxFlyingMoneyMultiplier,
                               flyingMoneyMultiplierCurve.Evaluate(completeness));
}

GUIMoneyPopupMultiplierType ProposalManager::CalculateMoneyPopupMultiplierType(GUIPopupType popupType) const {
    switch (popupType) {
        case GUIPopupType::MoneyOffline:
            // The offline popup offers X4 with a network and X8 without one.
            return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable
                       ? GUIMoneyPopupMultiplierType::X4
                       : GUIMoneyPopupMultiplierType::X8;
        case GUIPopupType::MoneyFlying:
            return GUIMoneyPopupMultiplierType::X2;
        default:
            return GUIMoneyPopupMultiplierType::None;
    }
}

// Counts refusals in a row: two refusals store 2, and taking the multiplier sets it back to 0. No
// coins are paid here.
void ProposalManager::ClaimMoneyFlyingCoins(bool isCoinsMultiplied) {
    const int denied = CustomPrefs::GetInt(FlyingCoinsMultiplierDeniedCountKey, 0);
    CustomPrefs::SetInt(FlyingCoinsMultiplierDeniedCountKey, isCoinsMultiplied ? 0 : denied + 1);
}

// [SECTION] Video and social upgrades

UpgradeType ProposalManager::CurrentVideoUpgradeType() const {
    return static_cast<UpgradeType>(CustomPrefs::GetInt(CurrentVideoUpgradeTypeKey, 0));
}

// The match number is saved first, as the recalculation measures from it. The distance becomes 0,
// the start of the pause, so with a pause of at least one match the claimed offer disappears at
// once.
void ProposalManager::ClaimVideoUpgrade() {
    if (auto* statistics = StatisticsManager::InstanceIfExist())
        CustomPrefs::SetInt(LastMatchNumberWithClaimedVideoGiftKey, statistics->MatchesCount());
    RecalculateVideoUpgrade();
}

void ProposalManager::StatisticsManager_OnMatchesCountChanged(int) { RecalculateVideoUpgrade(); }

// Matches run in cycles of a pause followed by a window in which an upgrade is offered. The
// outcome is stored, so CurrentVideoUpgradeType needs no calculation.
void ProposalManager::RecalculateVideoUpgrade() {
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    const int matches = statistics ? statistics->MatchesCount() : 0;
    const int minLevel = statistics ? statistics->InGameAbTestData()->minLevelForVideoShowing : 0;
    // Below the test group's minimum an earlier offer is cleared as well.
    if (matches < minLevel) {
        CustomPrefs::SetInt(CurrentVideoUpgradeTypeKey, static_cast<int>(UpgradeType::None));
        return;
    }
    // With no claim yet, a made-up one is placed so that the first window opens at the minimum
    // match. With a minimum of 5 and a pause of 3 it is match 2.
    const int lastClaim = CustomPrefs::GetInt(LastMatchNumberWithClaimedVideoGiftKey,
                                              minMatchesForVideoUpgradeButton - matchesBetweenVideoUpgradeButton);
    const int cycle = matchesLastingVideoUpgradeButton + matchesBetweenVideoUpgradeButton;
    // With a pause of 3, a window of 2 and a claim at 2, matches 5 and 6 give 3 and 4 and show the
    // offer, 7 to 9 give 0 to 2 and hide it, and 10 shows it again. Before match 2 the result is
    // negative and hides it too. A cycle below 1 would divide by zero, hence the 0.
    const int position = cycle < 1 ? 0 : (matches - lastClaim) % cycle;
    if (position >= matchesBetweenVideoUpgradeButton) {
        // An offer already standing is kept, so the upgrade doesn't change from match to match
        // within one window.
        if (!IsVideoUpgradeAvailable())
            CustomPrefs::SetInt(CurrentVideoUpgradeTypeKey, static_cast<int>(RandomMenuUpgrade()));
    } else {
        CustomPrefs::SetInt(CurrentVideoUpgradeTypeKey, static_cast<int>(UpgradeType::None));
    }
}

UpgradeType ProposalManager::RandomMenuUpgrade() const {
    UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
    if (!upgrades || upgrades->MenuUpgradesOrder().empty()) return UpgradeType::None;
    // A copy, because finished upgrades are erased from it and the manager's own order must stay
    // whole.
    std::vector<UpgradeType> candidates = upgrades->MenuUpgradesOrder();
    // Drawn before the erase: when every upgrade is at its maximum there is still one to return.
    const UpgradeType fallback = ArrayExtension::RandomObject(candidates);
    std::erase_if(candidates, [upgrades](UpgradeType type) {
        UpgradeInfo* info = upgrades->GetUpgradeInfo(type);
        // A type without info isn't treated as finished and stays a candidate.
        return info && info->Level() >= info->MaxLevel();
    });
    return candidates.empty() ? fallback : ArrayExtension::RandomObject(candidates);
}

UpgradeType ProposalManager::CurrentSocialUpgradeType() const {
    return static_cast<UpgradeType>(CustomPrefs::GetInt(CurrentSocialUpgradeTypeKey, 0));
}

// Stores the choice as given; unlike the video upgrade it isn't recalculated when the match count
// changes.
void ProposalManager::SetCurrentSocialUpgradeType(UpgradeType value) {
    CustomPrefs::SetInt(CurrentSocialUpgradeTypeKey, static_cast<int>(value));
}

int ProposalManager::GetSocialRewardValue(GUIPopupType popupType) const {
    for (const auto& info : socialRewardsInfoList)
        if (info.popupType == popupType) return info.gemsRewardValue;
    // Marks a popup with no configured reward, which keeps it apart from a reward of 0.
    // SocialRewardGems turns it into 0 for callers that just need an amount.
    return INT_MIN;
}

int ProposalManager::SocialRewardGems(GUIPopupType popupType) {
    const ProposalManager* proposals = InstanceIfExist();
    return proposals ? std::max(0, proposals->GetSocialRewardValue(popupType)) : 0;
}

// [SECTION] Offline earnings

bool ProposalManager::IsOfflineEarningPopupAvailable() const {
    const StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    // These conditions also decide whether NotificationManager schedules the offline reminder, so
    // a change here affects both.
    if (!statistics || statistics->MatchesCount() < minMatchesForOfflinePopup) return false;
    if (const CustomAdvertisingManager* ads = CustomAdvertisingManager::Instance(); ads && ads->IsFullScreenAdShowing())
        return false;
    const GUIPopupManager* popups = GUIPopupManager::InstanceIfExist();
    // A popup already open blocks a second one; a missing popup manager doesn't block.
    return !popups || !popups->IsPopupActive(GUIPopupType::MoneyOffline);
}

void ProposalManager::GameManager_OnGameSuspend(bool isEnteredBackground, bool, engine::TimeSpan timeAway) {
    // Handles the return to the game; going to the background is of no interest here.
    if (isEnteredBackground) return;
    if (GameManager* game = GameManager::InstanceIfExist(); game && game->IsPersonalDataRemovingInProgress()) return;
    // Stored before the checks below, so the time away is known even when no popup follows.
    timeOffline = timeAway;
    if (!IsOfflineEarningPopupAvailable()) return;
    // A short absence shows no popup unless money from a skipped one is waiting. With a minimum of
    // 300 seconds, 120 seconds away and 50 coins waiting still show it; with 0 waiting they don't.
    if (timeAway.TotalSeconds() < minDelayForOfflinePopup && SkippedMoneyForOfflineReward() <= 0) return;
    auto* popups = GUIPopupManager::Instance();
    if (!popups) return;
    // Hidden only now, when the popup is sure to be requested; an earlier return would leave the
    // banner off with nothing to bring it back.
    if (CustomAdvertisingManager* ads = CustomAdvertisingManager::Instance()) ads->HideBanner();
    // The banner comes back once the popup has gone, not once it is shown.
    isBannerWaitingForOfflinePopup = true;
    popups->ShowPopup(GUIPopupType::MoneyOffline, nullptr, false, false);
}

void ProposalManager::GUIPopup_OnHide(GUIPopup* popup) {
    // The event comes for other popups too. The flag limits the banner's return to an offline
    // popup opened by the suspend handler.
    if (!isBannerWaitingForOfflinePopup || !popup || popup->PopupType() != GUIPopupType::MoneyOffline) return;
    isBannerWaitingForOfflinePopup = false;
    if (CustomAdvertisingManager* ads = CustomAdvertisingManager::Instance()) ads->ShowBanner();
}

int ProposalManager::SkippedMoneyForOfflineReward() const {
    // Defaults to 0, which the suspend handler reads as nothing waiting.
    return CustomPrefs::GetInt(SkippedMoneyForOfflineRewardKey, 0);
}

void ProposalManager::SetSkippedMoneyForOfflineReward(int value) {
    CustomPrefs::SetInt(SkippedMoneyForOfflineRewardKey, value);
}

GUIMoneyPopupMultiplierType ProposalManager::SkippedOfflineMultiplierType() const {
    // Kept beside the skipped amount as a number, so the enum's values must stay stable for old
    // saves.
    return static_cast<GUIMoneyPopupMultiplierType>(CustomPrefs::GetInt(SkippedOfflineMultiplierTypeKey, 0));
}

void ProposalManager::SetSkippedOfflineMultiplierType(GUIMoneyPopupMultiplierType value) {
    CustomPrefs::SetInt(SkippedOfflineMultiplierTypeKey, static_cast<int>(value));
}

// [SECTION] Popups

void ProposalManager::LoaderScreenPreHideAction() {
    const StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    // Without statistics, or with no history to show, the loader closes with no popup.
    if (!statistics || !statistics->IsHistoryAvailable()) return;
    if (auto* popups = GUIPopupManager::Instance()) popups->ShowPopup(GUIPopupType::History, nullptr, true, true, true);
}

// No popup type is ever chosen after a run in this game.
void ProposalManager::ShowProposalPopup() { PopupsController(); }

// Created on the first call and kept. The priority list and both match limits are handed over just
// that once.
ProposalPopupsController& ProposalManager::PopupsController() {
    if (!popupsController)
        popupsController = std::make_unique<ProposalPopupsController>(popupsPriority, minimumMatchesForProposalPopups,
                                                                      matchesBetweenProposalPopups);
    return *popupsController;
}

void ProposalManager::Level_OnBestScoreLineReached() { isBestScoreReached = true; }

void ProposalManager::Level_OnLevelStateChanged(LevelState state, engine::Vector3) {
    // Cleared at the start of flying and not at its end, so the result of a run can still be read
    // after it is over.
    if (state == LevelState::Flying) isBestScoreReached = false;
}

void ProposalManager::CustomGUI_OnDebugGUI() {
    // The two buttons sit side by side: the first covers 300 to 500 across, the second starts at
    // 500.
    if (engine::GUI::Button(engine::Rect(300, 700, 200, 200), "Likes"))
        GUIPopupManager::Instance()->ShowPopup(GUIPopupType::Like);
    if (engine::GUI::Button(engine::Rect(500, 700, 200, 200), "Comments"))
        GUIPopupManager::Instance()->ShowPopup(GUIPopupType::Comment);
}
