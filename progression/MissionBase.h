#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "progression/MissionDifficultyType.h"
#include "progression/MissionProgressType.h"
#include "progression/MissionRewardType.h"
#include "progression/MissionType.h"

// One daily mission of the pool. Its state and reward are stored as they
// change; progress (a fraction of the goal) only through SaveProgress.
class MissionBase : public engine::Component {
public:
    // (mission, new state)
    engine::Event<MissionBase*, MissionProgressType> OnMissionStateChanged;

    MissionType missionType = MissionType::None;
    MissionRewardType missionRewardType = MissionRewardType::None;
    float rewardValue = 0.0f;
    bool isOneMatchMission = false;
    std::string spriteCollectionData;
    std::string missionSpriteName;
    std::string missionLockedSpriteName;
    std::string missionDescriptionKey;
    std::string missionNameKey;
    MissionDifficultyType missionDifficultyType = MissionDifficultyType::None;

    template <class V>
    void Fields(V& v) {
        v("missionType", missionType);
        v("missionRewardType", missionRewardType);
        v("rewardValue", rewardValue);
        v("isOneMatchMission", isOneMatchMission);
        v("spriteCollectionData", spriteCollectionData);
        v("missionSpriteName", missionSpriteName);
        v("missionLockedSpriteName", missionLockedSpriteName);
        v("missionDescriptionKey", missionDescriptionKey);
        v("missionNameKey", missionNameKey);
        v("missionDifficultyType", missionDifficultyType);
    }

    // The goal; -1 where there is none.
    virtual float NeededValue();
    virtual bool IsReached() { return MissionProgressState() == MissionProgressType::Reached; }
    virtual std::string CurrentProgressText();
    virtual void MarkInactive();
    virtual void MarkActive();
    // Pays a reached mission and marks it claimed; any other state pays nothing.
    virtual void Claim();
    virtual void SetRawProgress(float rawProgress);

    std::string MissionName() const;
    std::string MissionDescription();
    MissionProgressType MissionProgressState();
    void SetMissionProgressState(MissionProgressType value);
    float Progress();
    float MaxProgress();
    float RewardValue();
    void SaveProgress();

    MissionType Type() const { return missionType; }
    MissionRewardType RewardType() const { return missionRewardType; }
    MissionDifficultyType DifficultyType() const { return missionDifficultyType; }
    bool IsOneMatchMission() const { return isOneMatchMission; }
    const std::string& MissionSpriteName() const { return missionSpriteName; }
    const std::string& MissionLockedSpriteName() const { return missionLockedSpriteName; }

protected:
    // Writes progress while in progress: clamped to 0..1, raises the best
    // fraction and reaches the goal within half a unit of it.
    void SetProgress(float value);
    float CalculateRewardValue() const;

    float neededValue = -1.0f;

private:
    const std::string& StateKey();
    const std::string& ProgressKey();
    const std::string& MaxProgressKey();
    const std::string& RewardKey();

    MissionProgressType missionProgressState = MissionProgressType::None;
    float progress = -1.0f;
    float maxProgress = -1.0f;
    float cachedRewardValue = -1.0f;
    std::string stateKey;
    std::string progressKey;
    std::string maxProgressKey;
    std::string rewardKey;
};
