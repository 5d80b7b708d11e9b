/*
 * Holds the tuning values, runtime state and entry points behind the offers, with the small
 * queries answered inline. Tuning arrives through the Fields visitors, while the timer, the popups
 * controller and the private flags stay out of them and start from their initialisers. The free
 * chest queries all read one shared timer, so availability and time left come from the same
 * source. Two static events carry the chest's availability and its remaining seconds. Handlers
 * named after a sender and its event take in what happens in the menu, the runs and the popups.
 */
#pragma once
#include <climits>
#include <memory>
#include <vector>

#include "framework/SingletonBehaviour.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Event.h"
#include "platform/math/Vector3.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"
#include "progression/GUIMoneyPopupMultiplierType.h"
#include "progression/MenuScreenProposalType.h"
#include "progression/UpgradeType.h"
#include "screens/GUIPopupType.h"
#include "screens/GUITimer.h"

// Declared with its underlying type, so a handler can take it by value without the full header.
// The definition must use int too, or the two declarations conflict.
enum class LevelState : int;
// A forward declaration is enough here, since the class is used just as a pointer.
class GUIPopup;

// Decides which popups a finished run offers; in this game none is chosen.
class ProposalPopupsController {
public:
    // Takes the list by value and moves it into the member, so a caller passing a temporary avoids
    // a copy. Inside the parentheses each name means the parameter, outside them the member.
    ProposalPopupsController(std::vector<GUIPopupType> popupsPriority, int minMatchesForPopupProposal,
                             int matchesBetweenProposals)
        : popupsPriority(std::move(popupsPriority)),
          minMatchesForPopupProposal(minMatchesForPopupProposal),
          matchesBetweenProposals(matchesBetweenProposals) {}

    std::vector<GUIPopupType> popupsPriority;
    // The constructor overrides both zero defaults, and no default constructor exists, so a
    // controller can't be built without its limits.
    int minMatchesForPopupProposal = 0;
    int matchesBetweenProposals = 0;
};

// The offers made around the menu and the runs: the free chest and its
// countdown, the menu's proposal slot, the video upgrade, the flying-money
// multiplier, offline earnings and the social rewards.
class ProposalManager : public SingletonBehaviour<ProposalManager> {
public:
    // These strings identify stored values. A value saved under one string isn't found under
    // another, so changing the text loses what a player already has.
    static constexpr const char* LastFreeChestTimeKey = "last_free_chest_time";
    static constexpr const char* LastMenuProposalTypeKey = "last_menu_proposal_type";
    static constexpr const char* CurrentVideoUpgradeTypeKey = "current_video_upgrade_type";
    static constexpr const char* LastMatchNumberWithClaimedVideoGiftKey = "last_match_number_with_claimed_video_gift";
    static constexpr const char* CurrentSocialUpgradeTypeKey = "current_social_upgrade_type";
    static constexpr const char* FlyingCoinsMultiplierDeniedCountKey = "flying_coins_multiplier_denied_count";
    static constexpr const char* SkippedMoneyForOfflineRewardKey = "skipped_money_for_offline_reward";
    static constexpr const char* SkippedOfflineMultiplierTypeKey = "skipped_offline_multiplier_type";
    static constexpr const char* TodayShownPopupsKey = "today_shown_popups_key";
    static constexpr const char* FreeChestOpenEvent = "free_chest_open";
    static constexpr const char* RouletteShowPrefsKey = "QY_Show";

    // Links one social popup to its gem amount. An entry left at its defaults belongs to no popup
    // and pays 0.
    struct SocialRewardsInfo {
        GUIPopupType popupType = GUIPopupType::None;
        int gemsRewardValue = 0;
        // The visitor gets each name with a reference to the field, so the same function serves
        // reading and writing. The quoted names must match the names in the data.
        template <class V>
        void Fields(V& v) {
            v("popupType", popupType);
            v("gemsRewardValue", gemsRewardValue);
        }
    };

    struct MenuScreenProposalAvailabilityInfo {
        MenuScreenProposalType proposalType = MenuScreenProposalType::None;
        int matchesCountShowingOnScreen = 0;
        // Runtime counterpart of the configured count. Fields leaves it out, so it starts at 0 and
        // isn't filled from the data; code has to set it.
        int matchesCountShowingOnScreenLeft = 0;
        template <class V>
        void Fields(V& v) {
            v("proposalType", proposalType);
            v("matchesCountShowingOnScreen", matchesCountShowingOnScreen);
        }
    };

    // The initialisers from here to the default proposal type stand wherever the visitor leaves a
    // field alone.
    int minMatchesForNoAds = 0;
    int minMatchesForBitButton = 3;
    int gemsPriceForGameChest = 0;
    float secondsBetweenFreeChestProposals = 0.0f;
    // Both bounds start at 0.5, so the range is a single value until the data widens it.
    float minFlyingMoneyMultiplier = 0.5f;
    float maxFlyingMoneyMultiplier = 0.5f;
    engine::AnimationCurve flyingMoneyMultiplierCurve;
    int minMatchesForOfflinePopup = 0;
    float minRewardForOffline = 100.0f;
    // The two delays also start equal, at 30, which makes the default range a single point.
    float minDelayForOfflinePopup = 30.0f;
    float maxDelayForOfflinePopup = 30.0f;
    std::vector<SocialRewardsInfo> socialRewardsInfoList;
    int minMatchesForVideoUpgradeButton = 0;
    int matchesLastingVideoUpgradeButton = 0;
    int matchesBetweenVideoUpgradeButton = 0;
    std::vector<GUIPopupType> popupsPriority;
    int minimumMatchesForProposalPopups = 0;
    int matchesBetweenProposalPopups = 0;
    // Basic proposals carry a match count for each type, while the special ones below are bare
    // types with no count of their own.
    std::vector<MenuScreenProposalAvailabilityInfo> basicProposalsAvailabilityInfos;
    std::vector<MenuScreenProposalType> specialProposalsAvailabilityInfos;
    MenuScreenProposalType defaultMenuScreenProposalType = MenuScreenProposalType::None;

    // Visits each tuning field declared above. A new tuning field needs a line here as well, or it
    // keeps its initialiser whatever the data says.
    template <class V>
    void Fields(V& v) {
        v("minMatchesForNoAds", minMatchesForNoAds);
        v("minMatchesForBitButton", minMatchesForBitButton);
        v("gemsPriceForGameChest", gemsPriceForGameChest);
        v("secondsBetweenFreeChestProposals", secondsBetweenFreeChestProposals);
        v("minFlyingMoneyMultiplier", minFlyingMoneyMultiplier);
        v("maxFlyingMoneyMultiplier", maxFlyingMoneyMultiplier);
        v("flyingMoneyMultiplierCurve", flyingMoneyMultiplierCurve);
        v("minMatchesForOfflinePopup", minMatchesForOfflinePopup);
        v("minRewardForOffline", minRewardForOffline);
        v("minDelayForOfflinePopup", minDelayForOfflinePopup);
        v("maxDelayForOfflinePopup", maxDelayForOfflinePopup);
        v("socialRewardsInfoList", socialRewardsInfoList);
        v("minMatchesForVideoUpgradeButton", minMatchesForVideoUpgradeButton);
        v("matchesLastingVideoUpgradeButton", matchesLastingVideoUpgradeButton);
        v("matchesBetweenVideoUpgradeButton", matchesBetweenVideoUpgradeButton);
        v("popupsPriority", popupsPriority);
        v("minimumMatchesForProposalPopups", minimumMatchesForProposalPopups);
        v("matchesBetweenProposalPopups", matchesBetweenProposalPopups);
        v("basicProposalsAvailabilityInfos", basicProposalsAvailabilityInfos);
        v("specialProposalsAvailabilityInfos", specialProposalsAvailabilityInfos);
        v("defaultMenuScreenProposalType", defaultMenuScreenProposalType);
    }

    // (available)
    static engine::Event<bool>& OnFreeChestStateChange();
    // (whole seconds left)
    static engine::Event<int>& OnFreeChestTimerTimeChange();

    void OnEnable() override;
    void OnDisable() override;

    // Every frame, with the scaled frame time.
    void UpdateProposalManager(float deltaTime);

    // A missing timer counts as available, in agreement with FreeChestTimeLeft, which then gives
    // 0. Keep the two in step, so a label can't show a countdown for a chest that can be opened.
    bool IsFreeChestAvailable() const { return !freeChestTimer || !freeChestTimer->IsActive(); }
    int FreeChestTimeLeft() const { return freeChestTimer ? freeChestTimer->TimeLeft() : 0; }
    engine::DateTime NextFreeChestDate() const;
    // The manager keeps ownership and the result may be null. Don't store the pointer, because
    // replacing the timer destroys the object behind it.
    const GUITimer* FreeChestTimer() const { return freeChestTimer.get(); }

    // Not const, unlike the availability check below, so asking for the type may change the
    // manager's state. Don't treat it as a free query.
    MenuScreenProposalType MenuProposalType();
    bool IsMenuScreenProposalsAvailable() const;
    MenuScreenProposalType LastMenuProposalType() const;
    void SetLastMenuProposalType(MenuScreenProposalType value);

    // Also not const, so two calls in a row needn't give the same number. Keep the result when the
    // same figure is both shown and paid.
    float FlyingMoneyMultiplier();
    GUIMoneyPopupMultiplierType CalculateMoneyPopupMultiplierType(GUIPopupType popupType) const;
    void ClaimMoneyFlyingCoins(bool isCoinsMultiplied);

    // Derived from the current type, with None meaning no offer, so there is no separate flag that
    // could disagree with it.
    bool IsVideoUpgradeAvailable() const { return CurrentVideoUpgradeType() != UpgradeType::None; }
    UpgradeType CurrentVideoUpgradeType() const;
    void ClaimVideoUpgrade();
    UpgradeType CurrentSocialUpgradeType() const;
    void SetCurrentSocialUpgradeType(UpgradeType value);
    // The raw lookup, whose missing-entry result is a marker and not an amount. Use
    // SocialRewardGems for a figure to show or add.
    int GetSocialRewardValue(GUIPopupType popupType) const;
    // The gems that labels show and grants add: a missing entry (or no
    // manager) pays nothing rather than the lookup's int minimum.
    static int SocialRewardGems(GUIPopupType popupType);

    bool IsOfflineEarningPopupAvailable() const;
    // Returned by value, so a caller's copy doesn't follow later changes to the stored span.
    engine::TimeSpan TimeOffline() const { return timeOffline; }
    int SkippedMoneyForOfflineReward() const;
    void SetSkippedMoneyForOfflineReward(int value);
    GUIMoneyPopupMultiplierType SkippedOfflineMultiplierType() const;
    void SetSkippedOfflineMultiplierType(GUIMoneyPopupMultiplierType value);

    // Called just before the start-up splash hides.
    void LoaderScreenPreHideAction();
    // When the results of a run close.
    void ShowProposalPopup();
    ProposalPopupsController& PopupsController();
    bool IsBestScoreReached() const { return isBestScoreReached; }

    // These four are constants with no tuning or state behind them, so code that tests them takes
    // the branch without an offerwall or social links. No data change can turn them on.
    bool IsOfferwallAvailable() const { return false; }
    bool IsOfferwallProposalAvailable() const { return false; }
    bool IsOfferwallNotificationAvailable() const { return false; }
    bool IsSocialLinksAvailable() const { return false; }

    // Read access to the tuning for other classes. Values come back as stored, with no clamping.
    int MinMatchesForNoAds() const { return minMatchesForNoAds; }
    int MinMatchesForBitButton() const { return minMatchesForBitButton; }
    int GemsPriceForGameChest() const { return gemsPriceForGameChest; }
    float MinRewardForOffline() const { return minRewardForOffline; }
    float MinDelayForOfflinePopup() const { return minDelayForOfflinePopup; }
    float MaxDelayForOfflinePopup() const { return maxDelayForOfflinePopup; }

    // A handler's parameters must fit the arguments of the event it is bound to, so change a
    // signature together with its event.
    void GameManager_OnGamePreLoad();
    void GameManager_OnGameSuspend(bool isEnteredBackground, bool isStartApplication, engine::TimeSpan timeAway);
    void GUIPopup_OnHide(GUIPopup* popup);
    void GUIProposalControl_OnFreeChestClicked();
    void MenuScreen_OnProposalShow(MenuScreenProposalType type);
    void StatisticsManager_OnMatchesCountChanged(int count);
    void Level_OnBestScoreLineReached();
    void Level_OnLevelStateChanged(LevelState state, engine::Vector3 position);
    // The developer overlay's buttons that open the social popups.
    void CustomGUI_OnDebugGUI();

private:
    void StartFreeChestTimer(float seconds);
    void FreeChestTimer_OnTimerChanged(int seconds);
    void ResetMenuProposalCounters();
    bool IsMenuProposalTypeAvailable(MenuScreenProposalType type) const;
    void RecalculateVideoUpgrade();
    UpgradeType RandomMenuUpgrade() const;

    // Built together with the manager, so the inline queries have a timer from the start. Their
    // null checks cover the time when this pointer has been emptied.
    std::unique_ptr<GUITimer> freeChestTimer = std::make_unique<GUITimer>(-1.0f);
    // Starts null, unlike the timer above, so code in this class must create the controller before
    // using it through this pointer.
    std::unique_ptr<ProposalPopupsController> popupsController;
    // Starts false for a new manager and isn't part of Fields.
    bool isBestScoreReached = false;
    engine::TimeSpan timeOffline;
    bool isBannerWaitingForOfflinePopup = false;
};
