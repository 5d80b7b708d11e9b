#pragma once
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "flight/FlyingCharacterState.h"
#include "flight/LevelState.h"
#include "framework/SingletonBehaviour.h"
#include "platform/core/Delegate.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/device/Analytics.h"
#include "platform/math/Vector3.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"
#include "progression/AnalyticsType.h"
#include "progression/InGameAbTestData.h"
#include "progression/TimeState.h"
#include "progression/UpgradeType.h"
#include "world/BackgroundType.h"

class FlyingCharacter;
class ShopItem;
struct PurchaseCallbackInfo;

// Where the server-time check asks. Empty: every check ends Undefined.
struct StatisticsManagerSettings {
    std::string serverUrl;

    template <class V>
    void Fields(V& v) {
        v("serverUrl", serverUrl);
    }
};

// The game's record of what the player owns and has done between runs, kept
// in the stored settings under the keys of GamePrefs; the server-time check,
// the day counters and the game's analytics entry points. Split by concern:
// StatisticsManager.cpp (lifecycle and play time), StatisticsBalances.cpp,
// StatisticsStoredValues.cpp, StatisticsServerTime.cpp,
// StatisticsDayCounters.cpp and StatisticsAnalytics.cpp.
class StatisticsManager : public SingletonBehaviour<StatisticsManager> {
public:
    // Ints go as whole numbers, floats as doubles.
    using EventParameters = engine::AnalyticsParameters;

    static constexpr float MINUTES_IN_GAME_ACCURACY = 0.001f;
    static constexpr const char* TIME_FORMAT = "yyyy-MM-ddTHH:mm:ss.fffZ";
    static constexpr int USER_TIME_MINUTES_OFFSET = 5;
    static constexpr const char* SettingsName = "StatisticsManagerSettings";
    // The time server's address (a setting); the application's version is
    // appended to it.
    static std::string SERVER_URL();

    // (new value, whether it grew)
    static engine::Event<float, bool>& OnCoinsChanged();
    static engine::Event<float, bool>& OnGemsChanged();
    static engine::Event<int>& OnMatchesCountChanged();
    static engine::Event<int>& OnMissCountChanged();

    // Set in the editor; none set gives a fresh default instance on each read.
    std::optional<::InGameAbTestData> inGameAbTestData;

    template <class V>
    void Fields(V& v) {
        v("inGameAbTestData", inGameAbTestData);
    }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;

    std::shared_ptr<::InGameAbTestData> InGameAbTestData();

    // Balances. Negative amounts are refused with a warning; decreases do not
    // check that the balance suffices (callers do).
    void AddCoins(float addedCoins);
    void AddGems(float addedGems);
    void DecreaseCoins(float decreasedCoins);
    void DecreaseGems(float decreasedGems);
    float Coins() const;
    void SetCoins(float value);
    float Gems() const;
    void SetGems(float value);
    std::string CoinsString() const;
    std::string GemsString() const;
    float SpendCoins() const;
    void SetSpendCoins(float value);
    float SpendGems() const;
    void SetSpendGems(float value);
    float SpendBucks() const;
    void SetSpendBucks(float value);
    float SpendBucksWithoutWeekSubscription() const;
    void SetSpendBucksWithoutWeekSubscription(float value);

    // Counters and values.
    int MatchesCount() const;
    void SetMatchesCount(int value);
    int SessionsCount() const;
    void SetSessionsCount(int value);
    int ChestsOpened() const;
    void SetChestsOpened(int value);
    int InAppPurchasesCount() const;
    void SetInAppPurchasesCount(int value);
    int PurchasesCountWithoutWeekSubscription() const;
    void SetPurchasesCountWithoutWeekSubscription(int value);
    int IdealKicksCount() const;
    void SetIdealKicksCount(int value);
    int NormalKicksCount() const;
    void SetNormalKicksCount(int value);
    int MissKicksCount() const;
    void SetMissKicksCount(int value);
    float MaxDistance() const;
    void SetMaxDistance(float value);
    float MaxDistancePosition() const;
    void SetMaxDistancePosition(float value);
    float PreviousDistance() const;
    void SetPreviousDistance(float value);
    FlyingCharacterDeathType LastFlyingCharacterDeathType() const;
    void SetLastFlyingCharacterDeathType(FlyingCharacterDeathType value);
    int LastMatchWithInterstitial() const;
    void SetLastMatchWithInterstitial(int value);
    int RateUsShownMatchNumber() const;
    void SetRateUsShownMatchNumber(int value);
    int MatchesOffsetForPopups() const;
    void SetMatchesOffsetForPopups(int value);
    int UpgradesSkippedCount() const;
    void SetUpgradesSkippedCount(int value);
    int OfferwallRewardGemsCount() const;
    void SetOfferwallRewardGemsCount(int value);
    int LeaderboardWorldPosition();
    void SetLeaderboardWorldPosition(int value);
    // Stored total plus this session, rounded up to MINUTES_IN_GAME_ACCURACY.
    float MinutesInGame();
    void SetMinutesInGame(float value);
    int CurrentDayReturnCount() const;
    void SetCurrentDayReturnCount(int value);
    int DayForCurrentDayReturnCount() const;
    void SetDayForCurrentDayReturnCount(int value);
    bool IsGameChestGot() const;
    void SetIsGameChestGot(bool value);
    bool IsHistoryAvailable() const;
    void SetIsHistoryAvailable(bool value);
    bool IsResultHistoryAvailable() const;
    void SetIsResultHistoryAvailable(bool value);
    bool IsFirstLaunchPopupAvailable() const;
    void SetIsFirstLaunchPopupAvailable(bool value);
    bool IsFirstLaunchPopupButtonClicked() const;
    void SetIsFirstLaunchPopupButtonClicked(bool value);
    bool IsSubscribeOnCooldown() const;
    void SetIsSubscribeOnCooldown(bool value);
    bool IsNeedSendRetentionEvents() const;
    void SetIsNeedSendRetentionEvents(bool value);
    bool IsVibrationAvailable() const;
    void SetIsVibrationAvailable(bool value);
    engine::DateTime FirstLaunchTime() const;
    void SetFirstLaunchTime(engine::DateTime value);
    engine::DateTime LastActiveDay() const;
    void SetLastActiveDay(engine::DateTime value);
    engine::DateTime LastRealUtcTime() const;
    void SetLastRealUtcTime(engine::DateTime value);
    engine::DateTime LastOfferwallEnter() const;
    void SetLastOfferwallEnter(engine::DateTime value);
    engine::DateTime LastOfferwallProposal() const;
    void SetLastOfferwallProposal(engine::DateTime value);

    double HoursSinceFirstLaunch() const;
    float HoursSinceLastOfferwallProposal() const;
    float HoursSinceLastOfferwallEnter() const;
    bool IsGameSettingsAbTestNewUser() const;

    bool GetIsLeagueReach(std::string_view leagueKey) const;
    void SetIsLeagueReach(std::string_view leagueKey, bool isReach);
    // Only the four locations with a flag; others read false and store nothing.
    bool IsBackgroundUnlockedByType(BackgroundType type) const;
    void SetBackgroundUnlockedByType(BackgroundType type, bool isUnlocked);
    // The flag's key, or null for a location without one.
    static const char* BackgroundUnlockKey(BackgroundType type);

    // The hook for analytics user properties: sends nothing.
    void SetUserProperty(std::string_view propertyName, std::string_view propertyValue);

    // In-memory values.
    int CountGamesPlayedPerSession() const { return countGamesPlayedPerSession; }
    void SetCountGamesPlayedPerSession(int value) { countGamesPlayedPerSession = value; }
    int MissInARowCount() const { return missInARowCount; }
    void SetMissInARowCount(int value);
    bool IsCrossPromoShowAvailable = true;
    bool CanUseFakeFlyingCharacter = true;
    bool IsResultAfterChest = false;
    bool IsChestMenuUpgrades = false;
    bool IsOfflineX4CounterAvailable = false;

    // Play time: true flushes this session into the stored total, false
    // starts the clock again from the next frame.
    void CheckMinutesInGame(bool isEnteredBackground);

    // Server time.
    engine::Routine CheckServerTime(engine::Action<engine::TimeSpan, TimeState> callback);
    engine::TimeSpan CheatedTime() const { return cheatedTime; }
    void SetCheatedTime(engine::TimeSpan value);
    TimeState CurrentTimeState() const { return currentTimeState; }
    void SetCurrentTimeState(TimeState value) { currentTimeState = value; }
    engine::DateTime RealUtcTime() const;

    // Day counters.
    void CheckActiveDays();
    void CheckRetentionEvents(bool isEnteredBackground);

    // Analytics.
    bool IsEventsSendAvailable() const;
    void SendSimpleEvent(std::string_view eventName, AnalyticsType analyticsType);
    void SendGameEvent(std::string_view eventName, const EventParameters* dictionary, bool isNeedDefaultDictionary);
    void SendEngineEvent(std::string_view eventName, const EventParameters* dictionary = nullptr);
    void SendEnterBankEvent(std::string_view placement);
    void SendPurchaseEvents(const ShopItem* currentShopItem, const PurchaseCallbackInfo& purchaseInfo);

private:
    static constexpr int LeaderboardPositionUnknown = INT_MAX;

    void GameManager_OnGameSuspend(bool isEnteredBackground, bool isStartApplication, engine::TimeSpan interval);
    void GameManager_OnGameUnload();
    void Level_OnLevelStateChanged(LevelState state, engine::Vector3 position);
    void FlyingCharacter_OnFlyingCharacterStateChanged(FlyingCharacter* character, FlyingCharacterState state);
    void UpgradeManager_OnUpgradeLeveledUp(UpgradeType type);
    void BackgroundManager_OnBackgroundChanged(BackgroundType type);
    void CustomGUI_OnDebugGUI();
    void FlushSession();
    void StartServerTimeCheck();

    float minutesInGame = -1.0f;
    float secondsInGameOnCurrentSession = 0.0f;
    bool isApplicationInFocus = false;
    bool isNeedSkipDeltaTime = false;
    int leaderboardWorldPosition = LeaderboardPositionUnknown;
    int countGamesPlayedPerSession = 0;
    int missInARowCount = 0;
    engine::TimeSpan cheatedTime;
    TimeState currentTimeState = TimeState::None;
};
