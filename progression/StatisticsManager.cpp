/*
 * Runs the manager's lifecycle and keeps the play-time total. While the clock is on, Update
 * gathers seconds in memory; going to the background or unloading the game adds them to the stored
 * minutes and stops the clock, and returning starts it again. OnEnable ties the manager to the
 * static events of the game, level, character, upgrades and background, whose handlers update the
 * stored values. Start and focus changes launch the server-time check.
 */
#include "progression/StatisticsManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "flight/FlyingCharacter.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "framework/CustomDebug.h"
#include "framework/CustomGUI.h"
#include "framework/CustomPrefs.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/gui/GUI.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/resources/SettingsRegistry.h"
#include "progression/GamePrefs.h"
#include "progression/UpgradeManager.h"
#include "world/BackgroundManager.h"

ENGINE_REGISTER_COMPONENT(StatisticsManager);
ENGINE_REGISTER_SETTINGS(StatisticsManagerSettings);

namespace {

struct Statics {
    engine::Event<float, bool> onCoinsChanged;
    engine::Event<float, bool> onGemsChanged;
    engine::Event<int> onMatchesCountChanged;
    engine::Event<int> onMissCountChanged;
};

Statics& statics() {
    static Statics s;
    // Built once, on the first call. Its callback assigns empty events into the same object, so
    // references handed out earlier stay valid.
    static engine::StaticReset reset{"StatisticsManager", [] { s = Statics{}; }};
    return s;
}

// A total that was rounded already comes back from float a little above or
// below its step (0.253 may read as 253.00001 steps); without a tolerance of
// the float's own precision every flush would add a step of unplayed time.
float RoundPlayTimeUp(float minutes) {
    constexpr double step = 0.001;  // MINUTES_IN_GAME_ACCURACY, exactly
    const double precision = std::nextafter(minutes, std::numeric_limits<float>::infinity()) - minutes;
    // The tolerance is in steps. For 0.253 the floor of 0.001 applies: 253.00001 becomes 252.99901
    // and rounds up to 253, while 253.4 still becomes 254. At 100 minutes neighbouring floats lie
    // about 0.0076 steps apart, so that spacing is used instead.
    const double tolerance = std::max(1e-3, precision / step);
    return static_cast<float>(std::ceil(static_cast<double>(minutes) / step - tolerance) * step);
}

}  // namespace

std::string StatisticsManager::SERVER_URL() {
    return engine::Resources::LoadSettings<StatisticsManagerSettings>(SettingsName).serverUrl;
}

engine::Event<float, bool>& StatisticsManager::OnCoinsChanged() { return statics().onCoinsChanged; }
engine::Event<float, bool>& StatisticsManager::OnGemsChanged() { return statics().onGemsChanged; }
engine::Event<int>& StatisticsManager::OnMatchesCountChanged() { return statics().onMatchesCountChanged; }
engine::Event<int>& StatisticsManager::OnMissCountChanged() { return statics().onMissCountChanged; }

// The first branch returns a pointer with no ownership: it does not keep the data alive and must
// not outlast this manager or its optional value.
std::shared_ptr<InGameAbTestData> StatisticsManager::InGameAbTestData() {
    // The editor's instance stays owned here; the default is a fresh one.
    if (inGameAbTestData) return std::shared_ptr<::InGameAbTestData>(std::shared_ptr<void>(), &*inGameAbTestData);
    return std::make_shared<::InGameAbTestData>();
}

// [SECTION] Lifecycle

void StatisticsManager::Awake() {
    SingletonBehaviour::Awake();
    CanUseFakeFlyingCharacter = true;
    // Written only while the key is absent, so later launches keep the original time that the
    // retention days are counted from.
    if (!CustomPrefs::HasKey(GamePrefs::FIRST_LAUNCH_TIME)) SetFirstLaunchTime(engine::DateTime::Now());
    if (!CustomPrefs::HasKey(GamePrefs::IS_NEED_SEND_RETENTION_EVENTS)) {
        // Decided while no answer is stored: a player who already has matches gets false, which
        // turns CheckRetentionEvents off.
        SetIsNeedSendRetentionEvents(MatchesCount() <= 0);
    }
}

void StatisticsManager::OnEnable() {
    BackgroundManager::OnBackgroundChanged() += {this, &StatisticsManager::BackgroundManager_OnBackgroundChanged};
    GameManager::OnGameSuspend() += {this, &StatisticsManager::GameManager_OnGameSuspend};
    GameManager::OnGameUnload() += {this, &StatisticsManager::GameManager_OnGameUnload};
    Level::OnLevelStateChanged() += {this, &StatisticsManager::Level_OnLevelStateChanged};
    FlyingCharacter::OnFlyingCharacterStateChanged() +=
        {this, &StatisticsManager::FlyingCharacter_OnFlyingCharacterStateChanged};
    UpgradeManager::OnUpgradeLeveledUp() += {this, &StatisticsManager::UpgradeManager_OnUpgradeLeveledUp};
    CustomGUI::OnDebugGUI() += {this, &StatisticsManager::CustomGUI_OnDebugGUI};
}

// Must mirror OnEnable entry by entry: a handler left behind would still point at this object, and
// the events are static.
void StatisticsManager::OnDisable() {
    BackgroundManager::OnBackgroundChanged() -= {this, &StatisticsManager::BackgroundManager_OnBackgroundChanged};
    GameManager::OnGameSuspend() -= {this, &StatisticsManager::GameManager_OnGameSuspend};
    GameManager::OnGameUnload() -= {this, &StatisticsManager::GameManager_OnGameUnload};
    Level::OnLevelStateChanged() -= {this, &StatisticsManager::Level_OnLevelStateChanged};
    FlyingCharacter::OnFlyingCharacterStateChanged() -=
        {this, &StatisticsManager::FlyingCharacter_OnFlyingCharacterStateChanged};
    UpgradeManager::OnUpgradeLeveledUp() -= {this, &StatisticsManager::UpgradeManager_OnUpgradeLeveledUp};
    CustomGUI::OnDebugGUI() -= {this, &StatisticsManager::CustomGUI_OnDebugGUI};
}

void StatisticsManager::Start() {
    SetIsGameChestGot(false);
    StartServerTimeCheck();
}

void StatisticsManager::OnApplicationFocus(bool) { StartServerTimeCheck(); }

// With no callback, the outcome is read from cheatedTime and currentTimeState.
void StatisticsManager::StartServerTimeCheck() { StartCoroutine(CheckServerTime(nullptr)); }

// Called for both directions. Entering the background flushes play time and skips the retention
// count; returning restarts the clock and counts a return. The active-day check runs either way.
void StatisticsManager::GameManager_OnGameSuspend(bool isEnteredBackground, bool, engine::TimeSpan) {
    CheckActiveDays();
    CheckMinutesInGame(isEnteredBackground);
    CheckRetentionEvents(isEnteredBackground);
}

void StatisticsManager::GameManager_OnGameUnload() { FlushSession(); }

void StatisticsManager::Level_OnLevelStateChanged(LevelState state, engine::Vector3) {
    // Once the run has left the menu the fake idle penguin is gone for good.
    if (CanUseFakeFlyingCharacter) {
        CanUseFakeFlyingCharacter = state == LevelState::MainMenu || state == LevelState::WaitingJump;
    }
}

void StatisticsManager::FlyingCharacter_OnFlyingCharacterStateChanged(FlyingCharacter* character,
                                                                      FlyingCharacterState state) {
    if (state == FlyingCharacterState::Finish && character) SetLastFlyingCharacterDeathType(character->deathType);
}

// Levelling up any upgrade ends the streak of skipped ones.
void StatisticsManager::UpgradeManager_OnUpgradeLeveledUp(UpgradeType) { SetUpgradesSkippedCount(0); }

void StatisticsManager::CustomGUI_OnDebugGUI() {
    if (!CustomDebug::Enable()) return;
    // Goes through SetCoins, so listeners are told but the coin sound stays silent.
    if (engine::GUI::Button({0, 0, 100, 100}, "Coins")) SetCoins(Coins() + 1000000.0f);
}

// [SECTION] Play time

void StatisticsManager::Update() {
    if (!isApplicationInFocus) return;
    // The first delta after a return may span the time away, so that one frame is dropped.
    if (isNeedSkipDeltaTime) {
        isNeedSkipDeltaTime = false;
        return;
    }
    // Unscaled, so slowing or pausing game time does not change the play time.
    secondsInGameOnCurrentSession += engine::Time::unscaledDeltaTime();
}

float StatisticsManager::MinutesInGame() {
    // -1 marks a total not loaded yet; the stored value is read on first use and cached from then
    // on.
    if (std::fabs(minutesInGame - -1.0f) < 1e-6f) {
        minutesInGame = CustomPrefs::GetFloat(GamePrefs::MINUTES_IN_GAME, 0.0f);
    }
    // With 10 minutes stored and 90 seconds in this session the result is 11.5.
    return RoundPlayTimeUp(minutesInGame + secondsInGameOnCurrentSession / 60.0f);
}

// Updates the cache and the stored value together but leaves the session's seconds, which
// MinutesInGame adds on top.
void StatisticsManager::SetMinutesInGame(float value) {
    minutesInGame = value;
    CustomPrefs::SetFloat(GamePrefs::MINUTES_IN_GAME, value);
}

void StatisticsManager::CheckMinutesInGame(bool isEnteredBackground) {
    if (isEnteredBackground) {
        FlushSession();
    } else {
        isNeedSkipDeltaTime = true;
        isApplicationInFocus = true;
    }
}

void StatisticsManager::FlushSession() {
    // Must come before the seconds are cleared, or the session would be lost. A second flush, such
    // as an unload after a suspend, finds no new seconds and adds nothing.
    SetMinutesInGame(MinutesInGame());
    secondsInGameOnCurrentSession = 0.0f;
    isApplicationInFocus = false;
}

// [SECTION] In-memory counters

void StatisticsManager::SetMissInARowCount(int value) {
    if (missInARowCount == value) return;
    missInARowCount = value;
    statics().onMissCountChanged.Invoke(value);
}

int StatisticsManager::LeaderboardWorldPosition() {
    // The unknown mark is also the default of the read, so until a position is stored each call
    // looks it up again.
    if (leaderboardWorldPosition == LeaderboardPositionUnknown) {
        leaderboardWorldPosition =
            CustomPrefs::GetInt(GamePrefs::LEADERBOARD_WORLD_POSITION, LeaderboardPositionUnknown);
    }
    return leaderboardWorldPosition;
}

void StatisticsManager::SetLeaderboardWorldPosition(int value) {
    LeaderboardWorldPosition();
    leaderboardWorldPosition = value;
    CustomPrefs::SetInt(GamePrefs::LEADERBOARD_WORLD_POSITION, value);
}
