/*
 * Checks the values StatisticsManager keeps for the player: balances, launch data, play time,
 * counters and tuning values. Most go through CustomPrefs into PlayerPrefs, so tests write a key
 * before Make to imitate an existing player and read keys afterwards to check what was stored.
 * Game events are raised by hand, and frames run only where time or input matters. Some values
 * have rules of their own: a few are written to disk at once, play time is rounded up when
 * flushed, and the leaderboard position is cached.
 */
#include <climits>
#include <filesystem>
#include <functional>
#include <vector>

#include "flight/FlyingCharacter.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "framework/CustomGUI.h"
#include "framework/CustomPrefs.h"
#include "platform/camera/Screen.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Clock.h"
#include "progression/GamePrefs.h"
#include "progression/LeagueKeys.h"
#include "progression/StatisticsManager.h"
#include "progression/UpgradeManager.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class StatisticsManagerTest : public testsupport::EngineTest {
protected:
    // Left to each test, because the manager takes some values from the store at start-up and
    // these must be written first.
    StatisticsManager* Make() { return GameObject::Create("Statistics")->AddComponent<StatisticsManager>(); }

    // One balance announcement: the new value and whether it rose.
    struct Change {
        float value;
        bool grew;
    };
};

TEST_F(StatisticsManagerTest, BalanceChangesStoreAnnounceAndCountWhatWasSpent) {
    // Here op is the member function under test, spent is the expected total of coins spent, an
    // empty events list means no announcement, and a null warning means none is looked for.
    struct Case {
        const char* what;
        float start;
        void (StatisticsManager::*op)(float);
        float amount;
        float coins;
        float spent;
        std::vector<Change> events;
        const char* warning;
    };
    // Zero is ignored silently, while a negative amount is refused with a warning. A decrease is
    // not held at zero: 50 less 80 leaves -30, and the full 80 counts as spent.
    const Case cases[] = {
        {"add", 500, &StatisticsManager::AddCoins, 100, 600, 0, {{600, true}}, nullptr},
        {"decrease", 500, &StatisticsManager::DecreaseCoins, 120, 380, 120, {{380, false}}, nullptr},
        {"add zero", 500, &StatisticsManager::AddCoins, 0, 500, 0, {}, nullptr},
        {"decrease zero", 500, &StatisticsManager::DecreaseCoins, 0, 500, 0, {}, nullptr},
        {"add negative", 500, &StatisticsManager::AddCoins, -5, 500, 0, {}, "Added coins must have positive value!"},
        {"decrease negative",
         500,
         &StatisticsManager::DecreaseCoins,
         -5,
         500,
         0,
         {},
         "Decreased coins must have positive value!"},
        {"decrease below zero", 50, &StatisticsManager::DecreaseCoins, 80, -30, 80, {{-30, false}}, nullptr},
    };
    auto* stats = Make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One manager serves all rows, so the wipe brings the spent total back to 0. The start
        // balance is written straight to the store, past the setter, and raises no event.
        CustomPrefs::DeleteAll();
        CustomPrefs::SetFloat(GamePrefs::COINS_COUNT, c.start);
        std::vector<Change> seen;
        // Kept in a variable so that the same listener can be removed below. Left in place, it
        // would write into this row's seen list after the list is gone.
        Action<float, bool> listener([&](float v, bool grew) { seen.push_back({v, grew}); });
        StatisticsManager::OnCoinsChanged() += listener;
        (stats->*c.op)(c.amount);
        StatisticsManager::OnCoinsChanged() -= listener;
        EXPECT_FLOAT_EQ(stats->Coins(), c.coins);
        EXPECT_FLOAT_EQ(CustomPrefs::GetFloat(GamePrefs::TOTAL_SPEND_COINS, 0), c.spent);
        // The loop reads both lists by index, so a difference in length has to end the test here.
        ASSERT_EQ(seen.size(), c.events.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_FLOAT_EQ(seen[i].value, c.events[i].value);
            EXPECT_EQ(seen[i].grew, c.events[i].grew);
        }
        if (c.warning) {
            EXPECT_TRUE(log->Contains(LogType::Warning, c.warning));
        }
    }
}

TEST_F(StatisticsManagerTest, SettingABalanceToItsValueChangesNothing) {
    auto* stats = Make();
    stats->SetGems(40);
    int raised = 0;
    StatisticsManager::OnGemsChanged() += Action<float, bool>([&](float, bool) { ++raised; });
    // The listener joined after the first SetGems, so a repeated 40 and the refused -5 have to
    // leave raised at 0.
    stats->SetGems(40);
    stats->AddGems(-5);
    EXPECT_EQ(raised, 0);
    EXPECT_FLOAT_EQ(CustomPrefs::GetFloat(GamePrefs::TOTAL_SPEND_GEMS, 0), 0);
    EXPECT_TRUE(log->Contains(LogType::Warning, "Added gems must have positive value!"));
    stats->DecreaseGems(-1);
    EXPECT_TRUE(log->Contains(LogType::Warning, "Decreased gems must have positive value!"));
    stats->DecreaseGems(15);
    EXPECT_EQ(raised, 1);
    // 40 less 15 is 25, shown without decimals. Only this valid decrease is announced and added to
    // the gems spent.
    EXPECT_EQ(stats->GemsString(), "25");
    EXPECT_FLOAT_EQ(stats->SpendGems(), 15);
}

TEST_F(StatisticsManagerTest, AFreshInstallStoresItsFirstLaunchAndDefaults) {
    auto* stats = Make();
    EXPECT_TRUE(CustomPrefs::HasKey(GamePrefs::FIRST_LAUNCH_TIME));
    EXPECT_EQ(stats->FirstLaunchTime(), DateTime::Now());
    EXPECT_TRUE(stats->IsNeedSendRetentionEvents());
    // INT_MAX is what a player without a stored position gets.
    EXPECT_EQ(stats->LeaderboardWorldPosition(), INT_MAX);
    EXPECT_TRUE(stats->IsHistoryAvailable());
    EXPECT_TRUE(stats->IsFirstLaunchPopupAvailable());
    EXPECT_TRUE(stats->IsVibrationAvailable());
    EXPECT_EQ(stats->LastActiveDay(), DateTime::MinValue);
    // Without a stored visit the date is taken as two days before now, which gives the 48 hours
    // below.
    EXPECT_EQ(stats->LastOfferwallEnter(), DateTime::Now().AddDays(-2));
    EXPECT_NEAR(stats->HoursSinceLastOfferwallProposal(), 48.0f, 1e-3f);
    EXPECT_TRUE(stats->IsGameSettingsAbTestNewUser());
    // Storing false is enough to end the new-user state, so finishing the tutorial is not what the
    // check waits for.
    CustomPrefs::SetBool(GamePrefs::IS_HIT_TUTORIAL_FINISHED, false);
    EXPECT_FALSE(stats->IsGameSettingsAbTestNewUser());
}

TEST_F(StatisticsManagerTest, APlayerWithRunsNeedsNoRetentionEvents) {
    // Three runs without a stored flag mark a player who was here before. The manager settles the
    // question at start-up and writes the flag down, so later starts find it.
    CustomPrefs::SetInt(GamePrefs::MATCHES_COUNT, 3);
    auto* stats = Make();
    EXPECT_FALSE(stats->IsNeedSendRetentionEvents());
    EXPECT_TRUE(CustomPrefs::HasKey(GamePrefs::IS_NEED_SEND_RETENTION_EVENTS));
}

// Stored forms are player data: exact keys and encodings.
TEST_F(StatisticsManagerTest, ValuesUseTheStoredFormsOfTheSettingsStore) {
    auto* stats = Make();
    stats->SetCoins(12.5f);
    stats->SetIsGameChestGot(true);
    stats->SetIsSubscribeOnCooldown(false);
    stats->SetLastFlyingCharacterDeathType(FlyingCharacterDeathType::KillerWhale);
    // A fixed date, so the stored text can be compared exactly.
    const DateTime when(2025, 3, 4, 5, 6, 7, DateTimeKind::Utc);
    stats->SetLastRealUtcTime(when);
    stats->SetIsLeagueReach(LeagueKeys::DEFAULT_LEAGUE, true);
    stats->SetBackgroundUnlockedByType(BackgroundType::TundraLocation, true);
    // Cosmos has no key, so this call stores nothing and the lookup further down still says false.
    stats->SetBackgroundUnlockedByType(BackgroundType::Cosmos, true);

    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("coins_count"), 12.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("is_game_chest_got"), 1);
    // The default of 7 tells a stored 0 apart from a missing key. Booleans are kept as the
    // integers 0 and 1.
    EXPECT_EQ(PlayerPrefs::GetInt("is_iubscribe_on_cooldown", 7), 0);
    // The enum is stored by number, so reordering its members would change what saved games mean.
    EXPECT_EQ(PlayerPrefs::GetInt("last_flying_character_death_type"), 10);
    // Dates go in as the decimal text of their 64-bit binary form.
    EXPECT_EQ(PlayerPrefs::GetString("last_real_utc_date"), std::to_string(when.ToBinary()));
    // The league constant is itself the storage key, so each league has a flag of its own and a
    // league without a stored flag reads as not reached.
    EXPECT_EQ(PlayerPrefs::GetInt("default_legue"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("is_forest_location_unlocked"), 1);
    EXPECT_TRUE(stats->GetIsLeagueReach("default_legue"));
    EXPECT_FALSE(stats->GetIsLeagueReach("gold_1_key"));
    EXPECT_TRUE(stats->IsBackgroundUnlockedByType(BackgroundType::TundraLocation));
    EXPECT_FALSE(stats->IsBackgroundUnlockedByType(BackgroundType::Cosmos));
    EXPECT_EQ(StatisticsManager::BackgroundUnlockKey(BackgroundType::Cosmos), nullptr);
    EXPECT_EQ(StatisticsManager::BackgroundUnlockKey(BackgroundType::StartLocation), nullptr);
}

// Only five setters write the store to disk at once; every other value waits
// for the shell's flush.
TEST_F(StatisticsManagerTest, OnlyTheMarkedValuesFlushAtOnce) {
    // The question is what reaches the disk, so the store has to work with a real file in this
    // test.
    PlayerPrefs::SetInMemory(false);
    auto* stats = Make();
    ASSERT_TRUE(std::filesystem::exists(PlayerPrefs::filePath()));  // the first launch time was flushed
    const struct {
        const char* key;
        std::function<void()> set;
        bool flushes;
    } cases[] = {
        {"first_launch_time", [&] { stats->SetFirstLaunchTime(DateTime::Now()); }, true},
        {"is_first_launch_popup_available", [&] { stats->SetIsFirstLaunchPopupAvailable(false); }, true},
        {"is_first_launch_popup_button_clicked", [&] { stats->SetIsFirstLaunchPopupButtonClicked(true); }, true},
        {"is_iubscribe_on_cooldown", [&] { stats->SetIsSubscribeOnCooldown(true); }, true},
        {"matches_count", [&] { stats->SetMatchesCount(1); }, true},
        {"coins_count", [&] { stats->SetCoins(5); }, false},
        {"ideal_kicks_count", [&] { stats->SetIdealKicksCount(2); }, false},
        {"normal_kicks_count", [&] { stats->SetNormalKicksCount(2); }, false},
        {"miss_kicks_count", [&] { stats->SetMissKicksCount(2); }, false},
        {"is_game_chest_got", [&] { stats->SetIsGameChestGot(true); }, false},
        {"minutes_in_game", [&] { stats->SetMinutesInGame(2.0f); }, false},
        {"last_active_day", [&] { stats->SetLastActiveDay(DateTime::Now()); }, false},
        {"is_need_send_retention_events", [&] { stats->SetIsNeedSendRetentionEvents(true); }, false},
    };
    for (const auto& c : cases) {
        CustomPrefs::DeleteAll();  // written at once: the file is empty
        c.set();
        // Throws away what is only in memory. A key is still there afterwards only if its setter
        // wrote the file by itself.
        PlayerPrefs::Load();  // what is on disk only
        EXPECT_EQ(PlayerPrefs::HasKey(c.key), c.flushes) << c.key;
    }
}

TEST_F(StatisticsManagerTest, MatchesCountAnnouncesAndAllowsTheCrossPromotion) {
    auto* stats = Make();
    // Switched off first, so the true below can only come from the setter.
    stats->IsCrossPromoShowAvailable = false;
    std::vector<int> seen;
    StatisticsManager::OnMatchesCountChanged() += Action<int>([&](int v) { seen.push_back(v); });
    stats->SetMatchesCount(4);
    EXPECT_EQ(seen, std::vector<int>{4});
    EXPECT_TRUE(stats->IsCrossPromoShowAvailable);
}

TEST_F(StatisticsManagerTest, MissCountAnnouncesOnlyChanges) {
    auto* stats = Make();
    std::vector<int> seen;
    StatisticsManager::OnMissCountChanged() += Action<int>([&](int v) { seen.push_back(v); });
    // The count starts at 0, so of the calls 1, 1 and 0 the middle one changes nothing and two
    // announcements remain.
    stats->SetMissInARowCount(1);
    stats->SetMissInARowCount(1);
    stats->SetMissInARowCount(0);
    EXPECT_EQ(seen, (std::vector<int>{1, 0}));
}

TEST_F(StatisticsManagerTest, PlayTimeCountsFocusedFramesAfterTheFirst) {
    CustomPrefs::SetFloat(GamePrefs::MINUTES_IN_GAME, 1.0f);
    auto* stats = Make();
    engine->RunFrames(120);  // not focused yet: the clock starts with the first suspend report
    EXPECT_FLOAT_EQ(stats->MinutesInGame(), 1.0f);

    GameManager::OnGameSuspend().Invoke(false, true, TimeSpan());
    // 61 frames less the skipped one are 60, or one second at 60 frames a second. That is 0.01667
    // minutes, and 1.01667 rounded up to a thousandth gives 1.017.
    engine->RunFrames(61);  // the first frame after the report is skipped
    EXPECT_FLOAT_EQ(stats->MinutesInGame(), 1.017f);

    GameManager::OnGameSuspend().Invoke(true, false, TimeSpan());  // to the background: flushed
    EXPECT_FLOAT_EQ(CustomPrefs::GetFloat(GamePrefs::MINUTES_IN_GAME, 0), 1.017f);
    // In the background frames still run but add no time, so the value stays as flushed.
    engine->RunFrames(30);
    EXPECT_FLOAT_EQ(stats->MinutesInGame(), 1.017f);
}

TEST_F(StatisticsManagerTest, AFlushAddsNoUnplayedTime) {
    auto* stats = Make();
    // Rounding up must not move a value that already lies on a thousandth. As a float, 0.001 is
    // slightly more than a thousandth, and rounding it up bluntly would give 0.002.
    for (float minutes : {0.253f, 1.017f, 0.001f, 12.345f, 987.654f, 4321.987f}) {
        SCOPED_TRACE(minutes);
        stats->SetMinutesInGame(minutes);
        // Several flushes in a row, so an error of one thousandth each time would add up and show.
        for (int i = 0; i < 5; ++i) stats->CheckMinutesInGame(true);
        EXPECT_FLOAT_EQ(CustomPrefs::GetFloat(GamePrefs::MINUTES_IN_GAME, 0), minutes);
    }
}

TEST_F(StatisticsManagerTest, QuittingFlushesTheSession) {
    auto* stats = Make();
    GameManager::OnGameSuspend().Invoke(false, true, TimeSpan());
    engine->RunFrames(31);
    // No report of going to the background comes first: unloading must save the time on its own.
    GameManager::OnGameUnload().Invoke();
    EXPECT_FLOAT_EQ(CustomPrefs::GetFloat(GamePrefs::MINUTES_IN_GAME, 0), 0.009f);  // 0.5 s, rounded up
    (void)stats;
}

TEST_F(StatisticsManagerTest, TheFakePenguinLastsUntilTheRunLeavesTheMenu) {
    auto* stats = Make();
    // The order is the point of this table: waiting for the kick switches the flag off, and a
    // return to the main menu must not switch it on again.
    const struct {
        LevelState state;
        bool canUse;
    } steps[] = {{LevelState::MainMenu, true},
                 {LevelState::WaitingJump, true},
                 {LevelState::WaitingKick, false},
                 {LevelState::MainMenu, false}};
    for (const auto& s : steps) {
        Level::OnLevelStateChanged().Invoke(s.state, Vector3());
        EXPECT_EQ(stats->CanUseFakeFlyingCharacter, s.canUse) << static_cast<int>(s.state);
    }
}

TEST_F(StatisticsManagerTest, ListensOnlyWhileActive) {
    auto* stats = Make();
    auto* penguin = GameObject::Create("Penguin")->AddComponent<FlyingCharacter>();
    penguin->deathType = FlyingCharacterDeathType::Eaten;
    // The death type is already set, but it is copied only when the state becomes Finish. Flying
    // must leave the stored value at None.
    FlyingCharacter::OnFlyingCharacterStateChanged().Invoke(penguin, FlyingCharacterState::Flying);
    EXPECT_EQ(stats->LastFlyingCharacterDeathType(), FlyingCharacterDeathType::None);
    FlyingCharacter::OnFlyingCharacterStateChanged().Invoke(penguin, FlyingCharacterState::Finish);
    EXPECT_EQ(stats->LastFlyingCharacterDeathType(), FlyingCharacterDeathType::Eaten);

    stats->SetUpgradesSkippedCount(4);
    // Buying an upgrade ends the row of skipped ones, so the count falls from 4 to 0.
    UpgradeManager::OnUpgradeLeveledUp().Invoke(UpgradeType::BeatForce);
    EXPECT_EQ(stats->UpgradesSkippedCount(), 0);

    // Switching the object off removes its listeners. The setter still works on it, so the 4 is
    // stored and the next level-up no longer clears it.
    stats->gameObject()->SetActive(false);
    stats->SetUpgradesSkippedCount(4);
    UpgradeManager::OnUpgradeLeveledUp().Invoke(UpgradeType::BeatForce);
    EXPECT_EQ(stats->UpgradesSkippedCount(), 4);
}

TEST_F(StatisticsManagerTest, TheWorldPositionIsReadOnceAndWrittenThrough) {
    CustomPrefs::SetInt(GamePrefs::LEADERBOARD_WORLD_POSITION, 42);
    auto* stats = Make();
    EXPECT_EQ(stats->LeaderboardWorldPosition(), 42);
    // The first read put 42 in the cache, so a direct write to the store goes unnoticed. Changes
    // have to go through the setter, which updates both the cache and the store.
    CustomPrefs::SetInt(GamePrefs::LEADERBOARD_WORLD_POSITION, 7);  // behind the cache's back
    EXPECT_EQ(stats->LeaderboardWorldPosition(), 42);
    stats->SetLeaderboardWorldPosition(3);
    EXPECT_EQ(CustomPrefs::GetInt(GamePrefs::LEADERBOARD_WORLD_POSITION), 3);
}

TEST_F(StatisticsManagerTest, TuningValuesAreTheEditorsOrAFreshDefault) {
    auto* stats = Make();
    // Both results are held at once, so the two addresses cannot be equal merely because memory
    // was used again.
    auto first = stats->InGameAbTestData();
    auto second = stats->InGameAbTestData();
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->minLevelForVideoShowing, 3);
    EXPECT_EQ(first->interstitialMatchDelay, 0);
    EXPECT_EQ(second->minLevelForInterstitialShowing(), 3);
    EXPECT_FLOAT_EQ(second->advertisingAvailabilityEventInfo().at(AdModule::Interstitial), 15.0f);
    EXPECT_TRUE(first->isNeedShowSubscriptionPopupAfterLaunch);
    // One run since the last interstitial match is more than the delay.
    EXPECT_GT(1 - stats->LastMatchWithInterstitial(), first->interstitialMatchDelay);

    // Once editor values exist, every call gives the same object instead of a new default, so the
    // 12 seconds set here can be read through it.
    stats->inGameAbTestData.emplace();
    stats->inGameAbTestData->SetDelayBetweenInterstitials(12.0f);
    EXPECT_EQ(stats->InGameAbTestData().get(), stats->InGameAbTestData().get());
    EXPECT_FLOAT_EQ(stats->InGameAbTestData()->delayBetweenInterstitials(), 12.0f);
}

TEST_F(StatisticsManagerTest, TheOverlaysCoinsButtonAddsAMillion) {
    // Set before the touch, since its height is measured from the bottom: 550 of 600 means 50 from
    // the top.
    Screen::SetResolution(800, 600);
    auto* stats = Make();
    CustomGUI::Instance();
    Input::FeedMouseButton(1, true);  // the overlay switch off the device
    // The press and the release each get a frame of their own, so that both are seen as separate
    // changes.
    engine->RunFrame();
    Input::FeedMouseButton(1, false);
    engine->RunFrame();
    // Without the overlay the touch below would hit nothing, so the test ends here.
    ASSERT_TRUE(CustomGUI::needShowDebugGui());
    int raised = 0;
    // Adds 1 for a rise and 0 for a fall, so raised counts increases only.
    StatisticsManager::OnCoinsChanged() += Action<float, bool>([&](float, bool grew) { raised += grew; });
    Input::FeedTouchBegin(0, {50, 550});  // screen input from the bottom: the top-left corner
    Input::FeedTouchEnd(0, {50, 550});
    // The touch begins and ends before these frames run. One tap may pay only once, though two
    // frames pass.
    engine->RunFrames(2);
    EXPECT_FLOAT_EQ(stats->Coins(), 1000000.0f);
    EXPECT_EQ(raised, 1);
}

}  // namespace
