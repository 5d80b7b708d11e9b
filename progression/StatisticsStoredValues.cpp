// The stored counters, values and flags of StatisticsManager. Most are read
// from the store on every access; only the five marked below flush at once.
#include "framework/CustomPrefs.h"
#include "monetization/KXVibrationManager.h"
#include "platform/format/Format.h"
#include "progression/AnalyticsKeys.h"
#include "progression/GamePrefs.h"
#include "progression/MissionsManager.h"
#include "progression/StatisticsManager.h"
#include "progression/UserPropertyKeys.h"

namespace {

constexpr bool Flush = true;

// A missing key reads as 0, so a counter never written looks the same as one stored as 0. Where
// that matters, test CustomPrefs::HasKey, as IsGameSettingsAbTestNewUser does.
int Int(const char* key) { return CustomPrefs::GetInt(key, 0); }
// Takes no flush argument, so a setter that must flush has to call CustomPrefs directly, as
// SetMatchesCount does.
void SetInt(const char* key, int value) { CustomPrefs::SetInt(key, value); }
float Float(const char* key) { return CustomPrefs::GetFloat(key, 0.0f); }
void SetFloat(const char* key, float value) { CustomPrefs::SetFloat(key, value); }

// Defaults that depend on "now" are computed at each read.
engine::DateTime TwoDaysAgo() { return engine::DateTime::Now().AddDays(-2); }

// Goes below zero when the given time lies ahead of the clock. Times are compared with Now(), not
// UtcNow(), so they must be saved from the same clock, or the result shifts by the zone offset.
double HoursSince(engine::DateTime time) { return (engine::DateTime::Now() - time).TotalHours(); }

}  // namespace

// [SECTION] Counters

int StatisticsManager::MatchesCount() const { return Int(GamePrefs::MATCHES_COUNT); }

// Each call adds a fixed 1 of mission progress, whatever the step between the old and the new
// count: going from 4 to 7 in one call still adds 1.
void StatisticsManager::SetMatchesCount(int value) {
    CustomPrefs::SetInt(GamePrefs::MATCHES_COUNT, value, Flush);
    if (MissionsManager* missions = MissionsManager::InstanceIfExist())
        missions->AddMissionProgress(MissionType::LuckyNumberPenguin, 1.0f);
    IsCrossPromoShowAvailable = true;
    // Listeners run after the count is stored and IsCrossPromoShowAvailable is raised, so they
    // find both already up to date.
    OnMatchesCountChanged().Invoke(value);
    SendSimpleEvent(AnalyticsKeys::MATCHES_COUNT, AnalyticsType::DefaultGame);
}

int StatisticsManager::SessionsCount() const { return Int(GamePrefs::SESSIONS_COUNT); }
// The user property is a text copy of the count. Writing the key by another way would leave
// analytics with the old number.
void StatisticsManager::SetSessionsCount(int value) {
    SetInt(GamePrefs::SESSIONS_COUNT, value);
    SetUserProperty(UserPropertyKeys::SESSIONS_COUNT, engine::ToString(value));
}

int StatisticsManager::ChestsOpened() const { return Int(GamePrefs::CHESTS_OPENED); }
// Replaces the stored number rather than adding to it, as the other counter setters do. To count
// one more chest, a caller reads ChestsOpened(), say 4, and passes 5.
void StatisticsManager::SetChestsOpened(int value) { SetInt(GamePrefs::CHESTS_OPENED, value); }

int StatisticsManager::InAppPurchasesCount() const { return Int(GamePrefs::IN_APP_PURCHASES_COUNT); }
void StatisticsManager::SetInAppPurchasesCount(int value) {
    SetInt(GamePrefs::IN_APP_PURCHASES_COUNT, value);
    SetUserProperty(UserPropertyKeys::TOTAL_PURCHASES_COUNT, engine::ToString(value));
}

int StatisticsManager::PurchasesCountWithoutWeekSubscription() const { return Int(GamePrefs::TOTAL_PURCHASES_COUNT); }
void StatisticsManager::SetPurchasesCountWithoutWeekSubscription(int value) {
    SetInt(GamePrefs::TOTAL_PURCHASES_COUNT, value);
    SetUserProperty(UserPropertyKeys::TOTAL_PURCHASES_COUNT, engine::ToString(value));
}

int StatisticsManager::IdealKicksCount() const { return Int(GamePrefs::IdealKickCount); }
void StatisticsManager::SetIdealKicksCount(int value) { SetInt(GamePrefs::IdealKickCount, value); }
int StatisticsManager::NormalKicksCount() const { return Int(GamePrefs::NormaKickCount); }
void StatisticsManager::SetNormalKicksCount(int value) { SetInt(GamePrefs::NormaKickCount, value); }
int StatisticsManager::MissKicksCount() const { return Int(GamePrefs::MissKickCount); }
void StatisticsManager::SetMissKicksCount(int value) { SetInt(GamePrefs::MissKickCount, value); }

float StatisticsManager::MaxDistance() const { return Float(GamePrefs::MAX_DISTANCE); }
// No maximum is taken here: a smaller value overwrites a larger one. The caller has to compare
// with MaxDistance() first, and to store the matching position through its own setter.
void StatisticsManager::SetMaxDistance(float value) { SetFloat(GamePrefs::MAX_DISTANCE, value); }
float StatisticsManager::MaxDistancePosition() const { return Float(GamePrefs::MAX_DISTANCE_POSITION); }
void StatisticsManager::SetMaxDistancePosition(float value) { SetFloat(GamePrefs::MAX_DISTANCE_POSITION, value); }
float StatisticsManager::PreviousDistance() const { return Float(GamePrefs::PREVIOUS_DISTANCE); }
void StatisticsManager::SetPreviousDistance(float value) { SetFloat(GamePrefs::PREVIOUS_DISTANCE, value); }

FlyingCharacterDeathType StatisticsManager::LastFlyingCharacterDeathType() const {
    // The enum is kept as its number and cast back unchecked. Renumbering its members would change
    // the meaning of values already saved; before the first store this gives the value 0.
    return static_cast<FlyingCharacterDeathType>(Int(GamePrefs::LAST_FLYING_CHARACTER_DEATH_TYPE));
}
void StatisticsManager::SetLastFlyingCharacterDeathType(FlyingCharacterDeathType value) {
    SetInt(GamePrefs::LAST_FLYING_CHARACTER_DEATH_TYPE, static_cast<int>(value));
}

int StatisticsManager::LastMatchWithInterstitial() const { return Int(GamePrefs::LAST_MATCH_WITH_INTERSTITIAL); }
void StatisticsManager::SetLastMatchWithInterstitial(int value) {
    SetInt(GamePrefs::LAST_MATCH_WITH_INTERSTITIAL, value);
}
int StatisticsManager::RateUsShownMatchNumber() const { return Int(GamePrefs::RATE_US_SHOWN_MATCH_NUMBER); }
void StatisticsManager::SetRateUsShownMatchNumber(int value) { SetInt(GamePrefs::RATE_US_SHOWN_MATCH_NUMBER, value); }
int StatisticsManager::MatchesOffsetForPopups() const { return Int(GamePrefs::MATCHES_OFFSET_FOR_POPUPS); }
void StatisticsManager::SetMatchesOffsetForPopups(int value) { SetInt(GamePrefs::MATCHES_OFFSET_FOR_POPUPS, value); }
int StatisticsManager::UpgradesSkippedCount() const { return Int(GamePrefs::UPGRADES_SKIPPED_MATCHES_COUNT); }
void StatisticsManager::SetUpgradesSkippedCount(int value) { SetInt(GamePrefs::UPGRADES_SKIPPED_MATCHES_COUNT, value); }
int StatisticsManager::OfferwallRewardGemsCount() const { return Int(GamePrefs::OFFERWALL_REWARD_GEMS_COUNT); }
void StatisticsManager::SetOfferwallRewardGemsCount(int value) {
    SetInt(GamePrefs::OFFERWALL_REWARD_GEMS_COUNT, value);
}
int StatisticsManager::CurrentDayReturnCount() const { return Int(GamePrefs::CURRENT_DAY_RETURN_COUNT); }
// The count and the day it belongs to sit under two keys. Nothing here resets the count when the
// day changes, so a caller has to write both.
void StatisticsManager::SetCurrentDayReturnCount(int value) { SetInt(GamePrefs::CURRENT_DAY_RETURN_COUNT, value); }
int StatisticsManager::DayForCurrentDayReturnCount() const { return Int(GamePrefs::DAY_FOR_CURRENT_DAY_RETURN_COUNT); }
void StatisticsManager::SetDayForCurrentDayReturnCount(int value) {
    SetInt(GamePrefs::DAY_FOR_CURRENT_DAY_RETURN_COUNT, value);
}

// [SECTION] Flags

bool StatisticsManager::IsGameChestGot() const { return CustomPrefs::GetBool(GamePrefs::IS_GAME_CHEST_GOT, false); }
void StatisticsManager::SetIsGameChestGot(bool value) { CustomPrefs::SetBool(GamePrefs::IS_GAME_CHEST_GOT, value); }
bool StatisticsManager::IsHistoryAvailable() const {
    // Absent means true here, so the flag is on until a false is stored. The result history and
    // first-launch popup flags below share this default; turning it round would flip them for
    // players who have no stored value.
    return CustomPrefs::GetBool(GamePrefs::IS_HISTORY_AVAILABLE, true);
}
void StatisticsManager::SetIsHistoryAvailable(bool value) {
    CustomPrefs::SetBool(GamePrefs::IS_HISTORY_AVAILABLE, value);
}
bool StatisticsManager::IsResultHistoryAvailable() const {
    return CustomPrefs::GetBool(GamePrefs::IS_RESULT_HISTORY_AVAILABLE, true);
}
void StatisticsManager::SetIsResultHistoryAvailable(bool value) {
    CustomPrefs::SetBool(GamePrefs::IS_RESULT_HISTORY_AVAILABLE, value);
}
bool StatisticsManager::IsFirstLaunchPopupAvailable() const {
    return CustomPrefs::GetBool(GamePrefs::IS_FIRST_LAUNCH_POPUP_AVAILABLE, true);
}
void StatisticsManager::SetIsFirstLaunchPopupAvailable(bool value) {
    CustomPrefs::SetBool(GamePrefs::IS_FIRST_LAUNCH_POPUP_AVAILABLE, value, Flush);
}
bool StatisticsManager::IsFirstLaunchPopupButtonClicked() const {
    return CustomPrefs::GetBool(GamePrefs::IS_FIRST_LAUNCH_POPUP_BUTTON_CLICKED, false);
}
void StatisticsManager::SetIsFirstLaunchPopupButtonClicked(bool value) {
    CustomPrefs::SetBool(GamePrefs::IS_FIRST_LAUNCH_POPUP_BUTTON_CLICKED, value, Flush);
}
bool StatisticsManager::IsSubscribeOnCooldown() const {
    return CustomPrefs::GetBool(GamePrefs::IS_SUBSCRIBE_ON_COOLDOWN, false);
}
void StatisticsManager::SetIsSubscribeOnCooldown(bool value) {
    // SubscribeManager::IsSubscribeAvailable reads this flag. It carries no end time, so it holds
    // until a caller sets it to false.
    CustomPrefs::SetBool(GamePrefs::IS_SUBSCRIBE_ON_COOLDOWN, value, Flush);
}
bool StatisticsManager::IsNeedSendRetentionEvents() const {
    return CustomPrefs::GetBool(GamePrefs::IS_NEED_SEND_RETENTION_EVENTS, false);
}
void StatisticsManager::SetIsNeedSendRetentionEvents(bool value) {
    CustomPrefs::SetBool(GamePrefs::IS_NEED_SEND_RETENTION_EVENTS, value);
}
bool StatisticsManager::IsVibrationAvailable() const {
    // The fallback is worked out on every read, even when a value is stored, since arguments are
    // evaluated before the call. Until a choice is stored, the answer follows KXVibrationManager.
    return CustomPrefs::GetBool(GamePrefs::IS_VIBRATION_AVAILABLE, KXVibrationManager::IsAnyVibrationAvailable());
}
void StatisticsManager::SetIsVibrationAvailable(bool value) {
    CustomPrefs::SetBool(GamePrefs::IS_VIBRATION_AVAILABLE, value);
}

bool StatisticsManager::IsGameSettingsAbTestNewUser() const {
    // Tests whether the key is there, not what it holds: storing even false under it ends the
    // new-user state.
    return !CustomPrefs::HasKey(GamePrefs::IS_HIT_TUTORIAL_FINISHED);
}

bool StatisticsManager::GetIsLeagueReach(std::string_view leagueKey) const {
    // The caller's key goes to the store as it is, with no prefix, so it must not match a key used
    // for something else. A league never stored reads as not reached.
    return CustomPrefs::GetBool(leagueKey, false);
}
void StatisticsManager::SetIsLeagueReach(std::string_view leagueKey, bool isReach) {
    CustomPrefs::SetBool(leagueKey, isReach);
}

// The key names do not follow the enum names: TundraLocation uses the forest key and
// ColonyLocation the village key. Changing a key's text would lose unlocks already saved under it.
// A type without a key gives null, which both callers below must test.
const char* StatisticsManager::BackgroundUnlockKey(BackgroundType type) {
    switch (type) {
        case BackgroundType::IceArcticLocation:
            return GamePrefs::IS_ICE_LOCATION_UNLOCKED;
        case BackgroundType::TundraLocation:
            return GamePrefs::IS_FOREST_LOCATION_UNLOCKED;
        case BackgroundType::CastellanLocation:
            return GamePrefs::IS_CASTELLAN_LOCATION_UNLOCKED;
        case BackgroundType::ColonyLocation:
            return GamePrefs::IS_VILLAGE_LOCATION_UNLOCKED;
        default:
            return nullptr;
    }
}

bool StatisticsManager::IsBackgroundUnlockedByType(BackgroundType type) const {
    const char* key = BackgroundUnlockKey(type);
    return key && CustomPrefs::GetBool(key, false);
}

void StatisticsManager::SetBackgroundUnlockedByType(BackgroundType type, bool isUnlocked) {
    // For a type without a key the write is dropped silently, and the type goes on reading as
    // locked.
    if (const char* key = BackgroundUnlockKey(type)) CustomPrefs::SetBool(key, isUnlocked);
}

// [SECTION] Dates

engine::DateTime StatisticsManager::FirstLaunchTime() const {
    // Until a time is stored, each read gives the current moment and saves nothing, so
    // HoursSinceFirstLaunch() stays near 0 instead of growing. SetFirstLaunchTime has to be called
    // to start the count.
    return CustomPrefs::GetDateTime(GamePrefs::FIRST_LAUNCH_TIME, engine::DateTime::Now());
}
void StatisticsManager::SetFirstLaunchTime(engine::DateTime value) {
    CustomPrefs::SetDateTime(GamePrefs::FIRST_LAUNCH_TIME, value, Flush);
}
engine::DateTime StatisticsManager::LastActiveDay() const {
    return CustomPrefs::GetDateTime(GamePrefs::LAST_ACTIVE_DAY, engine::DateTime::MinValue);
}
void StatisticsManager::SetLastActiveDay(engine::DateTime value) {
    CustomPrefs::SetDateTime(GamePrefs::LAST_ACTIVE_DAY, value);
}
engine::DateTime StatisticsManager::LastRealUtcTime() const {
    // SubscriptionManager::CheckedDate() compares with MinValue to see that nothing is stored yet,
    // so this default and that test must stay in step.
    return CustomPrefs::GetDateTime(GamePrefs::LAST_REAL_UTC_DATE, engine::DateTime::MinValue);
}
void StatisticsManager::SetLastRealUtcTime(engine::DateTime value) {
    CustomPrefs::SetDateTime(GamePrefs::LAST_REAL_UTC_DATE, value);
}
engine::DateTime StatisticsManager::LastOfferwallEnter() const {
    // The default moves along with the clock, so before the first stored enter
    // HoursSinceLastOfferwallEnter() gives about 48, however long the game has been installed. The
    // proposal time below works the same way.
    return CustomPrefs::GetDateTime(GamePrefs::LAST_OFFERWALL_ENTER, TwoDaysAgo());
}
void StatisticsManager::SetLastOfferwallEnter(engine::DateTime value) {
    CustomPrefs::SetDateTime(GamePrefs::LAST_OFFERWALL_ENTER, value);
}
engine::DateTime StatisticsManager::LastOfferwallProposal() const {
    return CustomPrefs::GetDateTime(GamePrefs::LAST_OFFERWALL_PROPOSAL, TwoDaysAgo());
}
void StatisticsManager::SetLastOfferwallProposal(engine::DateTime value) {
    CustomPrefs::SetDateTime(GamePrefs::LAST_OFFERWALL_PROPOSAL, value);
}

double StatisticsManager::HoursSinceFirstLaunch() const { return HoursSince(FirstLaunchTime()); }
float StatisticsManager::HoursSinceLastOfferwallProposal() const {
    return static_cast<float>(HoursSince(LastOfferwallProposal()));
}
float StatisticsManager::HoursSinceLastOfferwallEnter() const {
    return static_cast<float>(HoursSince(LastOfferwallEnter()));
}
