#include "flight/Level.h"

#include <cmath>

#include "flight/FlyingCharacter.h"
#include "framework/CustomDebug.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/UpgradeAutomaticInfo.h"
#include "progression/UpgradeManager.h"
#include "world/Background.h"

ENGINE_REGISTER_COMPONENT(Level);

namespace {
struct Statics {
    engine::Event<LevelState, engine::Vector3> onLevelStateChanged;
    engine::Event<float> onDistanceChanged;
    engine::Event<> onAbilityStartActive;
    engine::Event<> onBestScoreLineReached;
    engine::Event<float, float> onBoardEndFalling;
};
Statics& statics() {
    static Statics s;
    static engine::StaticReset reset{"Level", [] { s = Statics{}; }};
    return s;
}
}  // namespace

engine::Event<LevelState, engine::Vector3>& Level::OnLevelStateChanged() { return statics().onLevelStateChanged; }
engine::Event<float>& Level::OnDistanceChanged() { return statics().onDistanceChanged; }
engine::Event<>& Level::OnAbilityStartActive() { return statics().onAbilityStartActive; }
engine::Event<>& Level::OnBestScoreLineReached() { return statics().onBestScoreLineReached; }
engine::Event<float, float>& Level::OnBoardEndFalling() { return statics().onBoardEndFalling; }

engine::Vector3 Level::CurrentFlyingCharacterPosition() const {
    return currentFlyingCharacter ? currentFlyingCharacter->CachedTransform()->position() : engine::Vector3{};
}

const std::vector<engine::Vector3>* Level::FlyingCharacterPositions() const {
    return currentFlyingCharacter ? &currentFlyingCharacter->PredictedCharacterPositions() : nullptr;
}

void Level::BoardEndFalling(float leftBorderPosition, float rightBorderPosition) {
    OnBoardEndFalling().Invoke(leftBorderPosition, rightBorderPosition);
}

float Level::DistanceWithStartMultiplier() const {
    UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
    auto* upgrade =
        upgrades ? dynamic_cast<UpgradeVelocityIncreasing*>(upgrades->GetUpgradeInfo(UpgradeType::VelocityIncreasing))
                 : nullptr;
    if (!upgrade) return distance;
    const float factor = upgrade->DistanceNormalizeMultiplier();
    if (!std::isfinite(factor)) {
        // A distance multiplier of 0 in the data must not turn the distance into infinity.
        CustomDebug::LogError("Distance normalisation is not finite, 1 is used");
        return distance;
    }
    return distance * factor;
}

float Level::GetXOffsetForMeetWithObject(float xPosition) const {
    const float s = currentBackground ? currentBackground->DecalsSpeed().x : 0.0f;
    if (s == 1.0f) {
        // Decals fixed on screen never meet the penguin: no offset rather than a division by zero.
        CustomDebug::LogError("Decals speed of 1 has no meeting offset");
        return 0.0f;
    }
    return (CurrentFlyingCharacterPosition().x - xPosition) * s / (1.0f - s);
}

float Level::GetXOffsetForParallax(float endPosition) const {
    const float s = currentBackground ? currentBackground->DecalsSpeed().x : 0.0f;
    return (endPosition - CurrentFlyingCharacterPosition().x) * s;
}

// The run itself comes with the flight core.
void Level::AddParallaxObject(engine::Transform*) {}
void Level::AddParallaxObject(engine::Transform*, float) {}
void Level::RemoveParallaxObject(engine::Transform*) {}
void Level::ForceBeat() {}
void Level::InitLevel() {}
void Level::UpdateLevel(float) {}
void Level::BackgroundManager_OnNeedChangeBackground(BackgroundType) {}
void Level::RestartLevel() {}
void Level::FinishLevel() {}
void Level::ShowLeaderBoard() {}
