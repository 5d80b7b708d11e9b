#include "progression/MissionsManager.h"

void MissionsManager::AddMissionProgress(MissionType, float) {}
