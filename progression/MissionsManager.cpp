/*
 * Keeps the active set of daily missions in step with the calendar day, the saved list and the
 * events of a run. CheckActiveMissions is the gate several entry points pass first: with an empty
 * set it restores the stored types or draws new missions. Progress then goes to a mission found by
 * its type, and the mission's state change comes back through MissionBase_OnMissionStateChanged,
 * which raises the static events and analytics. Subscriptions follow currentMissions, so the list
 * must be unsubscribed before it is replaced. The mission types, the bonus flag and the reward
 * value are kept in CustomPrefs.
 */
#include "progression/MissionsManager.h"

#include <algorithm>

#include "flight/CollidableObject.h"
#include "flight/CollidableType.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "flight/LevelState.h"
#include "flight/LevelsManager.h"
#include "framework/CustomPrefs.h"
#include "framework/pebblejson/Json.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/AnalyticsKeys.h"
#include "progression/CommonUtility.h"
#include "progression/GamePrefs.h"
#include "progression/MissionQuantitative.h"
#include "progression/NotificationManager.h"
#include "progression/StatisticsManager.h"
#include "progression/UpgradeManager.h"

ENGINE_REGISTER_COMPONENT(MissionsManager);

namespace {
struct Statics {
    engine::Event<MissionBase*> onMissionReached;
    engine::Event<MissionBase*> onMissionClaimed;
    engine::Event<> onMissionsGenerated;
};
// Built on first use, so subscribers need no start-up order. The reset callback assigns a fresh
// Statics, which drops the handlers of all three events at once.
Statics& statics() {
    static Statics s;
    static engine::StaticReset reset{"MissionsManager", [] { s = Statics{}; }};
    return s;
}

void SendEvent(const char* name) {
    if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist())
        statistics->SendSimpleEvent(name, AnalyticsType::DefaultGame);
}

// No levels manager or no current level counts as not flying.
bool IsLevelFlying() {
    const LevelsManager* levels = LevelsManager::InstanceIfExist();
    const Level* level = levels ? levels->CurrentLevel() : nullptr;
    return level && level->CurrentLevelState() == LevelState::Flying;
}
}  // namespace

engine::Event<MissionBase*>& MissionsManager::OnMissionReached() { return statics().onMissionReached; }
engine::Event<MissionBase*>& MissionsManager::OnMissionClaimed() { return statics().onMissionClaimed; }
engine::Event<>& MissionsManager::OnMissionsGenerated() { return statics().onMissionsGenerated; }

// [SECTION] Lifecycle

void MissionsManager::Awake() {
    SingletonBehaviour::Awake();
    // The set is prepared before the reminder is requested, because UpdateNotification comes back
    // to this manager for NextMissionNotificationTime.
    CheckActiveMissions();
    if (NotificationManager* notifications = NotificationManager::InstanceIfExist())
        notifications->UpdateNotification(LocalNotificationType::DailyMission);
}

void MissionsManager::OnEnable() {
    GameManager::OnGameStart() += {this, &MissionsManager::GameManager_OnGameStart};
    GameManager::OnGameRestart() += {this, &MissionsManager::GameManager_OnGameRestart};
    GameManager::OnGameSuspend() += {this, &MissionsManager::GameManager_OnGameSuspend};
}

void MissionsManager::OnDisable() {
    GameManager::OnGameStart() -= {this, &MissionsManager::GameManager_OnGameStart};
    GameManager::OnGameRestart() -= {this, &MissionsManager::GameManager_OnGameRestart};
    GameManager::OnGameSuspend() -= {this, &MissionsManager::GameManager_OnGameSuspend};
}

void MissionsManager::OnDestroy() {
    // The missions are shared objects that may outlive this manager, so their handlers pointing
    // here must go first.
    UnsubscribeCurrent();
    SingletonBehaviour::OnDestroy();
}

void MissionsManager::Update() {
    timerInterval += engine::Time::deltaTime();
    // timerInterval starts at the largest float, so the first Update ticks at once. After that a
    // tick comes when a full second has gathered; the excess is dropped, not carried over.
    if (timerInterval < TIMER_MIN_INTERVAL) return;
    timerInterval = 0.0f;
    Tick();
}

void MissionsManager::Tick() {
    // Refreshed before the day check, so CurrentTimerTime moves on even when no new day has begun.
    currentDateTime = engine::DateTime::Now();
    if (!IsNewDayBegun()) return;
    // Counted before CheckActiveMissions may fill an empty set. A set drawn in this very tick then
    // compares 0 claimed with its size of, say, 5 and is not replaced again at once.
    const int claimed = CountWithState(MissionProgressType::Claimed);
    CheckActiveMissions();
    // While the game runs a set is replaced only once all of it was claimed.
    if (claimed == static_cast<int>(currentMissions.size()) && !currentMissions.empty() && IsBonusRewardWasClaimed())
        GenerateNewMissions();
}

void MissionsManager::GameManager_OnGameStart() {
    // Run first, so that missions drawn at this moment also get their one-match progress cleared
    // below. Missions that span several runs keep what they have.
    CheckActiveMissions();
    for (const auto& mission : currentMissions)
        if (mission && mission->IsOneMatchMission()) mission->SetRawProgress(0.0f);
}

void MissionsManager::GameManager_OnGameRestart() { SaveCurrentProgress(); }

void MissionsManager::GameManager_OnGameSuspend(bool isEnteredBackground, bool, engine::TimeSpan) {
    // Coming back to the foreground has nothing to save.
    if (isEnteredBackground) SaveCurrentProgress();
}

void MissionsManager::SaveCurrentProgress() {
    for (const auto& mission : currentMissions)
        if (mission) mission->SaveProgress();
}

// [SECTION] The current set

bool MissionsManager::IsNewDayBegun() {
    MissionGenerator* generator = missionGenerator.get();
    // With no generator there is no date to compare, so the day counts as unchanged.
    if (!generator) return false;
    const engine::DateTime last = generator->MissionsGenerationLastDate();
    const engine::DateTime now = engine::DateTime::Now();
    // The year test covers the turn of the year: from day 365 to day 1 the first comparison fails,
    // while the second holds. Within one day both fail.
    return last.DayOfYear() < now.DayOfYear() || last.Year() < now.Year();
}

// Turns the saved types back into missions, in saved order. The pointers are borrowed from
// allMissions, and a type with no match there is left out, so the result can be shorter than the
// saved list.
std::vector<MissionBase*> MissionsManager::StoredMissions() const {
    std::vector<MissionBase*> found;
    const std::string stored = CustomPrefs::GetString(GamePrefs::ACTIVE_MISSIONS_LIST, "");
    if (stored.empty()) return found;
    std::vector<MissionType> types;
    // A list that can't be parsed is logged and treated as no list, which leads
    // CheckActiveMissions to draw a new set.
    try {
        types = PebbleJSON::Json::Deserialize<std::vector<MissionType>>(stored);
    } catch (const std::exception& e) {
        CustomDebug::LogError(std::string("Bad stored missions list: ") + e.what());
        return found;
    }
    for (MissionType type : types) {
        auto it = std::find_if(allMissions.begin(), allMissions.end(),
                               [type](const engine::Ref<MissionBase>& m) { return m && m->Type() == type; });
        if (it != allMissions.end()) found.push_back(it->get());
    }
    return found;
}

void MissionsManager::CheckActiveMissions() {
    // Does nothing once a set exists, so it can be called ahead of every use. Before enough
    // matches are played the set stays empty.
    if (!currentMissions.empty() || !IsMissionsStarted()) return;
    if (!IsNewDayBegun()) {
        const std::string stored = CustomPrefs::GetString(GamePrefs::ACTIVE_MISSIONS_LIST, "");
        const std::vector<MissionBase*> found = StoredMissions();
        // A pool under five stores a smaller set: it loads as it is.
        const std::size_t storedCount =
            stored.empty() ? 0 : static_cast<std::size_t>(std::count(stored.begin(), stored.end(), ',') + 1);
        // The commas give the saved length: three types have two commas, so 3. If all three are
        // found the set loads; if one has left allMissions, 2 differs from 3 and a new set is
        // drawn. An empty list counts as 1, but finds nothing and is redrawn as well.
        if (found.size() >= MAX_ACTIVE_MISSIONS_COUNT || (!found.empty() && found.size() == storedCount)) {
            // A restored set is not marked active again and raises no OnMissionsGenerated; that
            // belongs to a fresh draw.
            for (MissionBase* m : found) currentMissions.emplace_back(m);
            SubscribeCurrent();
            return;
        }
    }
    GenerateNewMissions();
}

void MissionsManager::GenerateNewMissions() {
    // Comes before MarkInactive, so that retiring the old missions sends no state change to this
    // manager.
    UnsubscribeCurrent();
    for (const auto& mission : currentMissions)
        if (mission) mission->MarkInactive();
    SetIsNewMissionsNotificationNeeded(true);
    CustomPrefs::SetBool(GamePrefs::IS_BONUS_REWARD_WAS_CLAIMED, false);
    // Must be read before the new list is written under the same key below; otherwise the
    // generator would get no knowledge of the outgoing set.
    const std::vector<MissionBase*> previous = StoredMissions();
    std::vector<MissionBase*> pool;
    for (const auto& m : allMissions)
        if (m) pool.push_back(m.get());
    std::vector<MissionBase*> drawn;
    if (MissionGenerator* generator = missionGenerator.get()) drawn = generator->GenerateMissions(pool, previous);
    currentMissions.clear();
    std::vector<MissionType> types;
    // The generator must return no null entries, as the type of each is read here. Draw order
    // becomes the saved order.
    for (MissionBase* m : drawn) {
        currentMissions.emplace_back(m);
        types.push_back(m->Type());
    }
    CustomPrefs::SetString(GamePrefs::ACTIVE_MISSIONS_LIST, PebbleJSON::Json::Serialize(types));
    const UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
    const float price = upgrades ? upgrades->AverageUpgradesPrice() : 0.0f;
    // The bonus is fixed when the set is drawn, so later upgrade purchases don't change it.
    // Without an upgrade manager the price is taken as 0.
    CustomPrefs::SetInt(GamePrefs::MISSION_MAIN_REWARD_VALUE,
                        static_cast<int>(CommonUtility::RoundToValue(missionsBonusRewardMultiplier * price, 100.0f)));
    // Listening starts before MarkActive, so a state change raised during activation is heard.
    SubscribeCurrent();
    for (const auto& mission : currentMissions)
        if (mission) mission->MarkActive();
    // Raised last: listeners find the list, the saved types and the reward value already in place.
    OnMissionsGenerated().Invoke();
}

void MissionsManager::SubscribeCurrent() {
    for (const auto& mission : currentMissions)
        if (mission) mission->OnMissionStateChanged += {this, &MissionsManager::MissionBase_OnMissionStateChanged};
}

// Walks the same list as SubscribeCurrent, so it has to run while currentMissions still holds the
// missions that were subscribed.
void MissionsManager::UnsubscribeCurrent() {
    for (const auto& mission : currentMissions)
        if (mission) mission->OnMissionStateChanged -= {this, &MissionsManager::MissionBase_OnMissionStateChanged};
}

// Can return an empty list while missions haven't started yet.
std::vector<engine::Ref<MissionBase>>& MissionsManager::CurrentMissions() {
    CheckActiveMissions();
    return currentMissions;
}

// Null means the type isn't in the current set; callers then drop the report.
MissionBase* MissionsManager::FindCurrent(MissionType type) const {
    for (const auto& mission : currentMissions)
        if (MissionBase* m = mission.get(); m && m->Type() == type) return m;
    return nullptr;
}

int MissionsManager::CountWithState(MissionProgressType state) const {
    int count = 0;
    for (const auto& mission : currentMissions)
        if (mission && mission->MissionProgressState() == state) ++count;
    return count;
}

int MissionsManager::MissionsCountWithProgress(MissionProgressType progressType) {
    CheckActiveMissions();
    return CountWithState(progressType);
}

// [SECTION] Progress

void MissionsManager::AddMissionProgress(MissionType missionType, float incrementProgress) {
    CheckActiveMissions();
    // The cast gives null both for a type outside the set and for a mission that doesn't count
    // amounts, so either report is ignored.
    if (auto* mission = dynamic_cast<MissionQuantitative*>(FindCurrent(missionType)))
        mission->AddRawProgress(incrementProgress);
}

// Replaces the progress instead of adding to it, and accepts every kind of mission.
void MissionsManager::SetMissionProgress(MissionType missionType, int progress) {
    CheckActiveMissions();
    if (MissionBase* mission = FindCurrent(missionType)) mission->SetRawProgress(static_cast<float>(progress));
}

void MissionsManager::CheckMissionsCollide(CollidableObject* object) {
    MissionsManager* missions = InstanceIfExist();
    // Contacts can be reported with no manager present, hence the silent return.
    if (!missions || !object) return;
    using C = CollidableType;
    switch (object->Type()) {
        case C::Seal:
        case C::SealMoron:
            missions->AddMissionProgress(MissionType::SealHunt, 1.0f);
            break;
        case C::WalrusFrida:
        case C::WalrusCarl:
        case C::WalrusCrazy:
            missions->AddMissionProgress(MissionType::WalrusesHunt, 1.0f);
            break;
        case C::IceHill:
            missions->AddMissionProgress(MissionType::Snowmania, 1.0f);
            break;
        // One contact feeds two missions; AddMissionProgress drops whichever isn't in the current
        // set.
        case C::DeathCharacter:
            missions->AddMissionProgress(MissionType::BouncyPengui, 1.0f);
            missions->AddMissionProgress(MissionType::PenguinHunt, 1.0f);
            break;
        default:
            break;
    }
}

// A claim is announced whenever it happens, but a reached mission only while a level is flying.
void MissionsManager::MissionBase_OnMissionStateChanged(MissionBase* mission, MissionProgressType state) {
    if (state == MissionProgressType::Claimed) {
        OnMissionClaimed().Invoke(mission);
        SendEvent(AnalyticsKeys::MISSION_CLAIMED);
    } else if (state == MissionProgressType::Reached && IsLevelFlying()) {
        OnMissionReached().Invoke(mission);
        SendEvent(AnalyticsKeys::MISSION_COMPLETED);
        // Claimed missions count too, since some may be claimed before the last is reached: 2
        // claimed and 3 reached give 5.
        if (CountWithState(MissionProgressType::Reached) + CountWithState(MissionProgressType::Claimed) ==
            MAX_ACTIVE_MISSIONS_COUNT)
            SendEvent(AnalyticsKeys::MISSION_FULL_COMPLETED);
    }
}

// [SECTION] Bonus and settings

void MissionsManager::ClaimBonusReward() {
    // Once a set, and only for a finished one: a second tap pays nothing.
    if (IsBonusRewardWasClaimed() || currentMissions.empty() ||
        CountWithState(MissionProgressType::Claimed) != static_cast<int>(currentMissions.size()))
        return;
    // The flag is stored before the coins are added, so a repeated call from within AddCoins
    // already finds the bonus taken.
    CustomPrefs::SetBool(GamePrefs::IS_BONUS_REWARD_WAS_CLAIMED, true);
    if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist())
        statistics->AddCoins(static_cast<float>(CurrentMainRewardValue()));
    SendEvent(AnalyticsKeys::MISSION_FULL_CLAIMED);
}

// Reads the amount stored when the set was drawn; 0 until then.
int MissionsManager::CurrentMainRewardValue() const {
    return CustomPrefs::GetInt(GamePrefs::MISSION_MAIN_REWARD_VALUE, 0);
}

bool MissionsManager::IsBonusRewardWasClaimed() const {
    return CustomPrefs::GetBool(GamePrefs::IS_BONUS_REWARD_WAS_CLAIMED, false);
}

// GenerateNewMissions raises this flag, and lowering it is left to callers.
bool MissionsManager::IsNewMissionsNotificationNeeded() const {
    return CustomPrefs::GetBool(GamePrefs::IS_MISSION_NOTIFICATION_NEEDED_KEY, false);
}

void MissionsManager::SetIsNewMissionsNotificationNeeded(bool value) {
    CustomPrefs::SetBool(GamePrefs::IS_MISSION_NOTIFICATION_NEEDED_KEY, value, true);
}

bool MissionsManager::IsMissionsStarted() const {
    const StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    // The threshold is inclusive: with a minimum of 3, the third match starts the missions.
    // Without statistics they don't start.
    return statistics && statistics->MatchesCount() >= minMatchesForDailyMissions;
}

engine::DateTime MissionsManager::NextMissionNotificationTime() const {
    const engine::TimeSpan delta = engine::TimeSpan::FromMinutes(missionNotificationDeltaMinutes);
    // Counted from tomorrow's midnight: 630 minutes split into 10 hours and 30 minutes, giving
    // 10:30 tomorrow.
    return engine::DateTime::Today().AddDays(1).AddHours(delta.Hours()).AddMinutes(delta.Minutes());
}

// Reopens the bonus without touching the current set or its saved list.
void MissionsManager::ClearPrevInformation() { CustomPrefs::SetBool(GamePrefs::IS_BONUS_REWARD_WAS_CLAIMED, false); }

// Pushes unfinished missions past any finite goal; missions already reached or claimed stay
// untouched.
void MissionsManager::DebugMissionReached() {
    for (const auto& mission : currentMissions)
        if (mission && mission->MissionProgressState() == MissionProgressType::InProgress)
            mission->SetRawProgress(std::numeric_limits<float>::max());
}
