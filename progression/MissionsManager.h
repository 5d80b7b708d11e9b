#pragma once
#include "framework/SingletonBehaviour.h"
#include "progression/MissionType.h"

// The daily missions. Only the progress call so far; it counts nothing yet.
class MissionsManager : public SingletonBehaviour<MissionsManager> {
public:
    void AddMissionProgress(MissionType missionType, float incrementProgress);
    void SetMissionProgress(MissionType missionType, int progress);
};
