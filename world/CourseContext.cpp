#include "world/CourseContext.h"

#include "flight/Level.h"
#include "flight/LevelsManager.h"

namespace CourseContext {

Level* CurrentLevel() {
    LevelsManager* levels = LevelsManager::InstanceIfExist();
    return levels ? levels->CurrentLevel() : nullptr;
}

engine::Vector2 CurrentDecalsSpeed() { return {}; }

bool CurrentBackgroundType(BackgroundType&) { return false; }

float GapMultiplier(const ObstacleGeneral&) { return 1.0f; }

float VelocityIncreasingXMultiplier() { return 1.0f; }

}  // namespace CourseContext
