#include "flight/Level.h"

#include "flight/FlyingCharacter.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/resources/ComponentRegistry.h"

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

// The run itself comes with the flight core.
float Level::DistanceWithStartMultiplier() const { return distance; }
float Level::GetXOffsetForMeetWithObject(float) const { return 0.0f; }
float Level::GetXOffsetForParallax(float) const { return 0.0f; }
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
