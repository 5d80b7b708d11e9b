#include "progression/MissionsManager.h"

void MissionsManager::AddMissionProgress(MissionType, float) {}
void MissionsManager::SetMissionProgress(MissionType, int) {}
