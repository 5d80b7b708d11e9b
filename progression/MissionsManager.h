#pragma once
#include <limits>
#include <vector>

#include "framework/SingletonBehaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"
#include "progression/MissionBase.h"
#include "progression/MissionGenerator.h"
#include "progression/MissionProgressType.h"
#include "progression/MissionType.h"

class CollidableObject;

// The daily missions: keeps the current set of five (drawn anew on a new
// day), turns the run's reports into progress, announces reached missions
// and pays the bonus once the whole set is claimed.
class MissionsManager : public SingletonBehaviour<MissionsManager> {
public:
    static constexpr int MAX_ACTIVE_MISSIONS_COUNT = 5;
    static constexpr float TIMER_MIN_INTERVAL = 1.0f;

    static engine::Event<MissionBase*>& OnMissionReached();
    static engine::Event<MissionBase*>& OnMissionClaimed();
    static engine::Event<>& OnMissionsGenerated();

    std::vector<engine::Ref<MissionBase>> allMissions;
    int minMatchesForDailyMissions = 0;
    float missionsBonusRewardMultiplier = 0.0f;
    int missionNotificationDeltaMinutes = 0;
    engine::Ref<MissionGenerator> missionGenerator;

    template <class V>
    void Fields(V& v) {
        v("allMissions", allMissions);
        v("minMatchesForDailyMissions", minMatchesForDailyMissions);
        v("missionsBonusRewardMultiplier", missionsBonusRewardMultiplier);
        v("missionNotificationDeltaMinutes", missionNotificationDeltaMinutes);
        v("missionGenerator", missionGenerator);
    }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The current set, drawn or loaded first when there is none.
    // The manager's own list: the missions popup orders it in place.
    std::vector<engine::Ref<MissionBase>>& CurrentMissions();
    void AddMissionProgress(MissionType missionType, float incrementProgress);
    void SetMissionProgress(MissionType missionType, int progress);
    // Turns a contact of the penguin into progress.
    static void CheckMissionsCollide(CollidableObject* object);
    int MissionsCountWithProgress(MissionProgressType progressType);
    // Pays the bonus once a set, and only when every mission of it is claimed.
    void ClaimBonusReward();
    int CurrentMainRewardValue() const;
    bool IsBonusRewardWasClaimed() const;
    bool IsNewMissionsNotificationNeeded() const;
    void SetIsNewMissionsNotificationNeeded(bool value);
    bool IsMissionsStarted() const;
    MissionGenerator* GetMissionGenerator() const { return missionGenerator.get(); }
    engine::DateTime NextMissionNotificationTime() const;
    engine::DateTime CurrentTimerTime() const { return currentDateTime; }
    void ClearPrevInformation();
    void DebugMissionReached();

    void GameManager_OnGameStart();
    void GameManager_OnGameRestart();
    void GameManager_OnGameSuspend(bool isEnteredBackground, bool isStartApplication, engine::TimeSpan timeAway);
    void MissionBase_OnMissionStateChanged(MissionBase* mission, MissionProgressType state);

private:
    void CheckActiveMissions();
    void GenerateNewMissions();
    bool IsNewDayBegun();
    void Tick();
    MissionBase* FindCurrent(MissionType type) const;
    std::vector<MissionBase*> StoredMissions() const;
    void SubscribeCurrent();
    void UnsubscribeCurrent();
    void SaveCurrentProgress();
    int CountWithState(MissionProgressType state) const;

    std::vector<engine::Ref<MissionBase>> currentMissions;
    engine::DateTime currentDateTime;
    float timerInterval = std::numeric_limits<float>::max();
};
