/*
 * Answers questions about the running level, its background and the upgrades, giving a neutral
 * value when a link in the chain is absent. The background queries go from levels manager to level
 * to background, and the gap factor builds on the background type they return.
 */
#include "world/CourseContext.h"

#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "progression/UpgradeAutomaticInfo.h"
#include "progression/UpgradeManager.h"
#include "world/Background.h"
#include "world/ObstacleGeneral.h"
#include "world/ObstacleManager.h"

namespace CourseContext {

namespace {
Background* CurrentBackground() {
    Level* level = CurrentLevel();
    return level ? level->CurrentBackground() : nullptr;
}

const BackgroundOffsetMultiplierSetting* FindSetting(const std::vector<BackgroundOffsetMultiplierSetting>& settings,
                                                     BackgroundType type) {
    // The first setting for a type wins, so later duplicates have no effect; null means the type
    // is not listed.
    for (const auto& setting : settings) {
        if (setting.backgroundType == type) return &setting;
    }
    return nullptr;
}
}  // namespace

Level* CurrentLevel() {
    LevelsManager* levels = LevelsManager::InstanceIfExist();
    return levels ? levels->CurrentLevel() : nullptr;
}

engine::Vector2 CurrentDecalsSpeed() {
    Background* background = CurrentBackground();
    return background ? background->DecalsSpeed() : engine::Vector2{};
}

bool CurrentBackgroundType(BackgroundType& type) {
    Background* background = CurrentBackground();
    // On false the caller's variable is left untouched, so the return value must be checked before
    // it is read.
    if (!background) return false;
    type = background->GetBackgroundType();
    return true;
}

float GapMultiplier(const ObstacleGeneral& obstacle) {
    BackgroundType type{};
    if (!CurrentBackgroundType(type)) return 1.0f;
    const auto* own = FindSetting(obstacle.backgroundOffsetMultipliersSettings, type);
    // The obstacle's own factor and the manager's common one multiply: 1.5 and 2 give 3. Either
    // one counts as 1 when it has no entry for this background.
    float multiplier = own ? own->offsetMultiplier : 1.0f;
    if (ObstacleManager* manager = ObstacleManager::InstanceIfExist()) {
        if (const auto* common = FindSetting(manager->BackgroundsOffsetMultiplierSettings(), type)) {
            multiplier *= common->offsetMultiplier;
        }
    }
    return multiplier;
}

float VelocityIncreasingXMultiplier() {
    UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
    // The cast also yields null for an upgrade of another class, so that case falls back to 1 like
    // a missing manager.
    auto* upgrade =
        upgrades ? dynamic_cast<UpgradeVelocityIncreasing*>(upgrades->GetUpgradeInfo(UpgradeType::VelocityIncreasing))
                 : nullptr;
    return upgrade ? upgrade->CurrentVelocityIncreasingValue().xVelocityMultiplier : 1.0f;
}

}  // namespace CourseContext
