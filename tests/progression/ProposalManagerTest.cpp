#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "flight/CustomAdvertisingManager.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "framework/CustomPrefs.h"
#include "framework/Services.h"
#include "monetization/AdModule.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/DateTime.h"
#include "progression/GiftManager.h"
#include "progression/ProposalManager.h"
#include "progression/StatisticsManager.h"
#include "progression/UpgradeManager.h"
#include "screens/GUIPopup.h"
#include "screens/GUIPopupManager.h"
#include "screens/GUIProposalControl.h"
#include "screens/MenuScreen.h"
#include "support/EngineTest.h"
#include "tests/monetization/ads/AdvertisingFixture.h"

using namespace engine;
using M = MenuScreenProposalType;

namespace {

// The daily gift as the test sets it.
class StandInGifts : public GiftManager {
public:
    // False by default, so the daily gift is offered only in a test that turns it on.
    bool available = false;
    bool IsDailyGiftAvailable() const override { return available; }
};

class ProposalManagerTest : public testsupport::EngineTest {
protected:
    // A round number keeps the expected times easy to work out: a chest opened 97 seconds ago has
    // 100 - 97 = 3 seconds left.
    static constexpr float kChestSeconds = 100.0f;

    // The proposals object stays inactive while its component is added, the chest wait is set and
    // the listeners are attached. Activation comes last, so the manager starts with the test's
    // wait and nothing it announces from then on is missed. The objects it works with are created
    // before it.
    void SetUp() override {
        EngineTest::SetUp();
        statistics = GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
        gifts = GameObject::Create("Gifts")->AddComponent<StandInGifts>();
        popups = GameObject::Create("Popups")->AddComponent<GUIPopupManager>();
        GameObject* go = GameObject::Create("Proposals");
        go->SetActive(false);
        proposals = go->AddComponent<ProposalManager>();
        proposals->secondsBetweenFreeChestProposals = kChestSeconds;
        ProposalManager::OnFreeChestStateChange() +=
            Action<bool>([this](bool available) { trace.push_back(available ? "available" : "counting"); });
        ProposalManager::OnFreeChestTimerTimeChange() +=
            Action<int>([this](int seconds) { trace.push_back(std::to_string(seconds)); });
        go->SetActive(true);
    }

    // The popup manager has no templates here: a request shows as the error
    // of the missing template, which this reads (and so accepts).
    bool Requested(const std::string& type) {
        // Searches the whole log, so an error from an earlier request still matches. Tests that
        // expect no request after a successful one must clear the log in between.
        return log->Contains(LogType::Error, "There is no popup prefab with type " + type);
    }

    StatisticsManager* statistics = nullptr;
    StandInGifts* gifts = nullptr;
    GUIPopupManager* popups = nullptr;
    ProposalManager* proposals = nullptr;
    // Chest events in the order raised: "available" or "counting" for a state change, a plain
    // number for the seconds reported. Tests clear it before a new sequence.
    std::vector<std::string> trace;
};

TEST_F(ProposalManagerTest, StoredKeysAreTheGamesOwn) {
    const std::pair<const char*, const char*> keys[] = {
        {ProposalManager::LastFreeChestTimeKey, "last_free_chest_time"},
        {ProposalManager::LastMenuProposalTypeKey, "last_menu_proposal_type"},
        {ProposalManager::CurrentVideoUpgradeTypeKey, "current_video_upgrade_type"},
        {ProposalManager::LastMatchNumberWithClaimedVideoGiftKey, "last_match_number_with_claimed_video_gift"},
        {ProposalManager::CurrentSocialUpgradeTypeKey, "current_social_upgrade_type"},
        {ProposalManager::FlyingCoinsMultiplierDeniedCountKey, "flying_coins_multiplier_denied_count"},
        {ProposalManager::SkippedMoneyForOfflineRewardKey, "skipped_money_for_offline_reward"},
        {ProposalManager::SkippedOfflineMultiplierTypeKey, "skipped_offline_multiplier_type"},
        {ProposalManager::TodayShownPopupsKey, "today_shown_popups_key"},
    };
    // Progress is saved under these texts, so a changed constant would no longer find existing
    // values. EXPECT_STREQ compares the characters, not the pointers.
    for (const auto& [key, expected] : keys) EXPECT_STREQ(key, expected);

    // Becoming active clears the slot's last proposal.
    EXPECT_TRUE(CustomPrefs::HasKey("last_menu_proposal_type"));
    EXPECT_EQ(proposals->LastMenuProposalType(), M::None);
    // Two refusals add up to 2, and accepting the multiplier afterwards sets the count back to 0.
    proposals->ClaimMoneyFlyingCoins(false);
    proposals->ClaimMoneyFlyingCoins(false);
    EXPECT_EQ(CustomPrefs::GetInt("flying_coins_multiplier_denied_count"), 2);
    proposals->ClaimMoneyFlyingCoins(true);
    EXPECT_EQ(CustomPrefs::GetInt("flying_coins_multiplier_denied_count"), 0);
    // The multiplier is stored as its enum number, here 4 for X8. Reordering the enum would change
    // the meaning of values already saved.
    proposals->SetSkippedOfflineMultiplierType(GUIMoneyPopupMultiplierType::X8);
    EXPECT_EQ(CustomPrefs::GetInt("skipped_offline_multiplier_type"), 4);
}

TEST_F(ProposalManagerTest, FreeChestCountdownFromTheStoredOpening) {
    struct Case {
        const char* what;
        bool opened;
        double openedSecondsAgo;  // negative: a clock set back since
        bool available;
        int left;
        std::vector<std::string> events;
    };
    // With a wait of 100 seconds, an opening 150 seconds ago is past the end and reports -1, not
    // -50. One 90 seconds ago leaves 10. One 60 seconds in the future would give 160, but the time
    // left is held to the full 100.
    const Case cases[] = {
        {"first launch: the made-up timer stands at -1", false, 0, true, -1, {}},
        {"after the end", true, kChestSeconds + 50, true, -1, {}},
        {"10 s before the end", true, kChestSeconds - 10, false, 10, {"counting"}},
        {"a clock set back counts the whole wait", true, -60, false, 100, {"counting"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trace.clear();
        // Rows share the same preferences. Without this delete, a row for a first launch would
        // find the time stored by another row.
        CustomPrefs::DeleteKey(ProposalManager::LastFreeChestTimeKey);
        // The sign is turned round: 90 stores a time 90 seconds in the past, while -60 stores one
        // 60 seconds ahead, which is how a clock set back looks to the manager.
        if (c.opened)
            CustomPrefs::SetDateTime(ProposalManager::LastFreeChestTimeKey,
                                     DateTime::Now().AddSeconds(-c.openedSecondsAgo));
        // The stored time is read again by this call, so one manager can serve all the rows
        // without being rebuilt.
        proposals->GameManager_OnGamePreLoad();
        EXPECT_EQ(proposals->IsFreeChestAvailable(), c.available);
        EXPECT_EQ(proposals->FreeChestTimeLeft(), c.left);
        EXPECT_EQ(trace, c.events);
    }
}

TEST_F(ProposalManagerTest, CountdownTicksThenFreesTheChestAndOpeningRestartsIt) {
    // Opened 97 of 100 seconds ago, so 3 seconds are left. The four one-second updates below cover
    // those and one more.
    CustomPrefs::SetDateTime(ProposalManager::LastFreeChestTimeKey, DateTime::Now().AddSeconds(-97));
    proposals->GameManager_OnGamePreLoad();
    // Whole-second steps end the countdown reporting 1, never 0: the chest is
    // still announced free.
    for (int i = 0; i < 4; ++i) proposals->UpdateProposalManager(1.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{"counting", "3", "2", "1", "available"}));
    EXPECT_TRUE(proposals->IsFreeChestAvailable());

    // Frame-sized steps end on 0 and announce it once.
    trace.clear();
    // This leaves 1.5 seconds, or six steps of 0.25. The loop makes eight, so the last two would
    // show up a repeated "available". The single "1" shows that seconds are not reported again on
    // every update.
    CustomPrefs::SetDateTime(ProposalManager::LastFreeChestTimeKey, DateTime::Now().AddSeconds(-98.5));
    proposals->GameManager_OnGamePreLoad();
    for (int i = 0; i < 8; ++i) proposals->UpdateProposalManager(0.25f);
    EXPECT_EQ(trace, (std::vector<std::string>{"counting", "1", "available"}));

    trace.clear();
    const DateTime before = DateTime::Now();
    // The press arrives through the static event, so this also checks that the manager is
    // listening to it.
    GUIProposalControl::OnFreeChestClicked().Invoke();
    // Exact equality needs DateTime::Now() to return the same value for the test and the manager,
    // so these checks rely on a clock that does not move during the test.
    EXPECT_EQ(CustomPrefs::GetDateTime(ProposalManager::LastFreeChestTimeKey), before);
    EXPECT_EQ(trace, std::vector<std::string>{"counting"});
    EXPECT_EQ(proposals->FreeChestTimeLeft(), 100);
    EXPECT_EQ(proposals->NextFreeChestDate(), before.AddSeconds(kChestSeconds));

    // A press while it counts changes nothing.
    trace.clear();
    // Moves the stored opening 5 seconds back without reloading. If the press were accepted, the
    // time would be overwritten with the present one, so finding it unchanged proves that the
    // press was ignored.
    CustomPrefs::SetDateTime(ProposalManager::LastFreeChestTimeKey, before.AddSeconds(-5));
    GUIProposalControl::OnFreeChestClicked().Invoke();
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(CustomPrefs::GetDateTime(ProposalManager::LastFreeChestTimeKey), before.AddSeconds(-5));
    EXPECT_EQ(PlayerPrefs::GetInt(ProposalManager::RouletteShowPrefsKey, 0), 0);
}

TEST_F(ProposalManagerTest, MenuProposalWalksTheBasicListThenSpecialThenDefault) {
    // The middle number is how many times an entry is shown before the search moves on: the chest
    // twice, then the gift once. The fourth request finds the list used up and starts it again
    // with the chest.
    proposals->basicProposalsAvailabilityInfos = {{M::FreeChest, 2, 0}, {M::DailyGift, 1, 0}};
    proposals->defaultMenuScreenProposalType = M::X2Coins;
    gifts->available = true;
    proposals->GameManager_OnGamePreLoad();

    // Each entry: the proposal asked for, then reported as shown.
    const M expected[] = {M::FreeChest, M::FreeChest, M::DailyGift, M::FreeChest};
    for (M type : expected) {
        EXPECT_EQ(proposals->MenuProposalType(), type);
        MenuScreen::OnProposalShow().Invoke(type);
    }

    struct Case {
        const char* what;
        bool chest;
        bool gift;
        std::vector<M> special;
        M result;
    };
    // In the second row neither special entry can be offered, the chest because it is counting
    // down, so the result is X2Coins, the default set above. The last row reaches the same default
    // with no special entries.
    const Case cases[] = {
        {"only the gift", false, true, {}, M::DailyGift},
        {"nothing basic, a special one", false, false, {M::Subscription, M::FreeChest}, M::X2Coins},
        {"nothing available: the default, even unavailable", false, false, {}, M::X2Coins},
    };
    GUIProposalControl::OnFreeChestClicked().Invoke();  // the chest now counts down
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The expected results hold only while the chest is counting down, so the test stops here
        // if it is free.
        ASSERT_FALSE(proposals->IsFreeChestAvailable());
        gifts->available = c.gift;
        proposals->specialProposalsAvailabilityInfos = c.special;
        EXPECT_EQ(proposals->MenuProposalType(), c.result);
    }
    // With no basic entries the special list decides. Its first entry, the chest, is passed over
    // because it is still counting down, and the available gift behind it is chosen.
    proposals->basicProposalsAvailabilityInfos = {};
    proposals->specialProposalsAvailabilityInfos = {M::FreeChest, M::DailyGift};
    gifts->available = true;
    EXPECT_EQ(proposals->MenuProposalType(), M::DailyGift);
}

TEST_F(ProposalManagerTest, MenuSearchGivesUpAfterOneReset) {
    // An available entry that is never shown and nothing with a count: the
    // search ends on the default instead of going round for ever.
    proposals->basicProposalsAvailabilityInfos = {{M::FreeChest, 0, 0}, {M::DailyGift, 0, 0}};
    proposals->defaultMenuScreenProposalType = M::Subscription;
    gifts->available = true;
    proposals->GameManager_OnGamePreLoad();
    EXPECT_EQ(proposals->MenuProposalType(), M::Subscription);
    // The basic list still yields nothing, so getting the gift here shows that the special list is
    // tried before the default.
    proposals->specialProposalsAvailabilityInfos = {M::DailyGift};
    EXPECT_EQ(proposals->MenuProposalType(), M::DailyGift);
}

TEST_F(ProposalManagerTest, VideoUpgradeShowsInACycleAfterEachClaim) {
    GameObject* go = GameObject::Create("Upgrades");
    go->SetActive(false);
    auto* upgrades = go->AddComponent<UpgradeManager>();
    // The order is filled in before the object is activated, so the upgrade manager never starts
    // with an empty list.
    upgrades->menuUpgradesOrder = {UpgradeType::BeatForce, UpgradeType::MaxVelocity};
    go->SetActive(true);
    // Three matches of waiting and two of offering make a cycle of five, counted from the last
    // claim. After a claim at 10 the offer is due at 13 and 14, pauses from 15 to 17, and returns
    // at 18 and 19 although nothing was claimed.
    proposals->matchesBetweenVideoUpgradeButton = 3;
    proposals->matchesLastingVideoUpgradeButton = 2;
    CustomPrefs::SetInt(ProposalManager::LastMatchNumberWithClaimedVideoGiftKey, 10);

    UpgradeType offered = UpgradeType::None;
    for (int match = 10; match <= 19; ++match) {
        SCOPED_TRACE(match);
        statistics->SetMatchesCount(match);
        const bool due = match == 13 || match == 14 || match == 18 || match == 19;
        EXPECT_EQ(proposals->IsVideoUpgradeAvailable(), due);
        if (match == 13) offered = proposals->CurrentVideoUpgradeType();
        // The offered upgrade must stay the same for the whole two-match window, so the player is
        // not shown a different one before claiming.
        if (match == 14) {
            EXPECT_EQ(proposals->CurrentVideoUpgradeType(), offered);
        }
    }
    EXPECT_NE(offered, UpgradeType::None);

    // A claim at 19 starts the cycle again from there; below the first level
    // for videos there is no offer at all.
    proposals->ClaimVideoUpgrade();
    EXPECT_FALSE(proposals->IsVideoUpgradeAvailable());
    EXPECT_EQ(CustomPrefs::GetInt(ProposalManager::LastMatchNumberWithClaimedVideoGiftKey), 19);
    // Three matches after the claim at 19, the waiting time is over and the offer is due again.
    statistics->SetMatchesCount(22);
    EXPECT_TRUE(proposals->IsVideoUpgradeAvailable());
    statistics->SetMatchesCount(2);
    EXPECT_FALSE(proposals->IsVideoUpgradeAvailable());
}

TEST_F(ProposalManagerTest, MultipliersAndSocialRewards) {
    // Like is listed twice on purpose: the first entry, 20, wins over the later 99. A type without
    // an entry gives INT_MIN, which cannot be confused with a reward of 0.
    proposals->socialRewardsInfoList = {
        {GUIPopupType::Like, 20}, {GUIPopupType::Comment, 30}, {GUIPopupType::Like, 99}};
    EXPECT_EQ(proposals->GetSocialRewardValue(GUIPopupType::Like), 20);
    EXPECT_EQ(proposals->GetSocialRewardValue(GUIPopupType::Comment), 30);
    EXPECT_EQ(proposals->GetSocialRewardValue(GUIPopupType::Invite), INT_MIN);

    struct Case {
        GUIPopupType popup;
        NetworkReachability net;
        GUIMoneyPopupMultiplierType result;
    };
    // For the offline popup the network decides: X4 when connected, X8 when not. A popup that is
    // not about money gets None.
    const Case cases[] = {
        {GUIPopupType::MoneyOffline, NetworkReachability::ReachableViaLocalAreaNetwork,
         GUIMoneyPopupMultiplierType::X4},
        {GUIPopupType::MoneyOffline, NetworkReachability::NotReachable, GUIMoneyPopupMultiplierType::X8},
        {GUIPopupType::MoneyFlying, NetworkReachability::NotReachable, GUIMoneyPopupMultiplierType::X2},
        {GUIPopupType::Like, NetworkReachability::ReachableViaLocalAreaNetwork, GUIMoneyPopupMultiplierType::None},
    };
    for (const Case& c : cases) {
        Application::SetInternetReachability(c.net);
        EXPECT_EQ(proposals->CalculateMoneyPopupMultiplierType(c.popup), c.result) << EnumToString(c.popup);
    }
    // Without a curve the multiplier is the lower bound.
    proposals->minFlyingMoneyMultiplier = 0.5f;
    proposals->maxFlyingMoneyMultiplier = 2.0f;
    EXPECT_FLOAT_EQ(proposals->FlyingMoneyMultiplier(), 0.5f);
}

TEST_F(ProposalManagerTest, OfflinePopupAfterALongAbsenceOrWithSkippedCoins) {
    proposals->minMatchesForOfflinePopup = 2;
    proposals->minDelayForOfflinePopup = 30.0f;
    struct Case {
        const char* what;
        int matches;
        double secondsAway;
        int skipped;
        bool background;
        bool requested;
    };
    // Both limits are inclusive: 2 matches and 30 seconds are enough, 29 seconds are not. Skipped
    // coins waive the delay, as the 1-second row shows, but not the match count, since one match
    // fails even after 300 seconds with 50 coins waiting.
    const Case cases[] = {
        {"a long absence", 2, 30, 0, false, true},
        {"a short absence", 2, 29, 0, false, false},
        {"a short absence with skipped coins", 2, 1, 50, false, true},
        {"too few matches", 1, 300, 50, false, false},
        {"going to the background", 5, 300, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        statistics->SetMatchesCount(c.matches);
        proposals->SetSkippedMoneyForOfflineReward(c.skipped);
        GameManager::OnGameSuspend().Invoke(c.background, false, TimeSpan::FromSeconds(c.secondsAway));
        EXPECT_EQ(Requested("MoneyOffline"), c.requested);
        // The time away is checked only on a return to the game, not when the game goes to the
        // background.
        if (!c.background) {
            EXPECT_DOUBLE_EQ(proposals->TimeOffline().TotalSeconds(), c.secondsAway);
        }
        log->Clear();
    }
}

TEST_F(ProposalManagerTest, OfflinePopupHidesTheBannerAndWaitsOutAFullScreenAdvert) {
    using namespace Modules;
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    Networking::ReachabilityHandler::Instance();
    General::Services::CreateServiceSingleton<Sound::ISoundManager, adtest::FakeSound>(
        std::make_shared<adtest::FakeSound>());
    // Banners show only in flight.
    auto* levels = GameObject::Create("Levels")->AddComponent<LevelsManager>();
    levels->currentLevel = GameObject::Create("Level")->AddComponent<Level>();
    levels->currentLevel->currentLevelState = LevelState::Flying;
    auto ads = std::make_shared<CustomAdvertisingManager>();
    General::Services::CreateServiceSingleton<Advertising::IAdvertisingManager, CustomAdvertisingManager>(ads);
    // The flag switches adverts off, so false leaves banners and interstitials enabled, which both
    // halves of this test need.
    ads->SetBannerAndInterstitialOff(false);
    ads->Initialize({std::make_shared<adtest::FakeService>()}, std::make_shared<adtest::PlayerInfo>(),
                    {std::make_shared<adtest::DefaultAdvertisingTestData>()}, nullptr, nullptr);
    // The checks below look at this object, so it must also be the shared instance.
    ASSERT_EQ(CustomAdvertisingManager::Instance(), ads.get());
    proposals->minMatchesForOfflinePopup = 1;
    proposals->minDelayForOfflinePopup = 30.0f;
    statistics->SetMatchesCount(3);

    // The banner has to be available first, or finding it unavailable after the popup request
    // would prove nothing.
    ASSERT_TRUE(ads->IsAdModuleByPlacementAvailable(AdModule::Banner, "Default"));
    GameManager::OnGameSuspend().Invoke(false, false, TimeSpan::FromSeconds(600));
    EXPECT_TRUE(Requested("MoneyOffline"));
    EXPECT_FALSE(ads->IsAdModuleByPlacementAvailable(AdModule::Banner, "Default"));  // hidden while it shows
    // Back once the popup has gone, not once it has finished showing.
    auto* offline = GameObject::Create("Offline")->AddComponent<GUIPopup>();
    offline->popupType = GUIPopupType::MoneyOffline;
    auto* other = GameObject::Create("Other")->AddComponent<GUIPopup>();
    other->popupType = GUIPopupType::Like;
    // Neither the offline popup being shown nor a different popup being hidden may bring the
    // banner back. The event carries the popup, and its type has to match.
    GUIPopup::OnShow().Invoke(offline);
    GUIPopup::OnHide().Invoke(other);
    EXPECT_FALSE(ads->IsAdModuleByPlacementAvailable(AdModule::Banner, "Default"));
    GUIPopup::OnHide().Invoke(offline);
    EXPECT_TRUE(ads->IsAdModuleByPlacementAvailable(AdModule::Banner, "Default"));
    log->Clear();

    ads->ShowInterstitial("BeforeResult", nullptr);
    ASSERT_TRUE(ads->IsFullScreenAdShowing());
    // The same 600-second absence led to a request above, so the full-screen advert is what holds
    // the popup back. The log was cleared before this, so the earlier error cannot match.
    GameManager::OnGameSuspend().Invoke(false, false, TimeSpan::FromSeconds(600));
    EXPECT_FALSE(Requested("MoneyOffline"));
}

TEST_F(ProposalManagerTest, HistoryPopupBeforeTheSplashHidesWhileAvailable) {
    proposals->LoaderScreenPreHideAction();
    EXPECT_TRUE(Requested("History"));
    log->Clear();
    // The second call differs only in this flag, so the missing request is due to it.
    statistics->SetIsHistoryAvailable(false);
    proposals->LoaderScreenPreHideAction();
    EXPECT_FALSE(Requested("History"));
}

}  // namespace
