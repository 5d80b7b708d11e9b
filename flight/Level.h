#pragma once
#include <vector>

#include "flight/LevelState.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "world/BackgroundType.h"

class Background;
class DeadCharacter;
class FlyingCharacter;

// The run: its states, distance and penguin, and what it drives of the
// course world every frame.
class Level : public engine::Component {
public:
    // Raised at the end of every level-state change with the penguin's position.
    static engine::Event<LevelState, engine::Vector3>& OnLevelStateChanged();
    // Every write of the run's distance, truncated to a whole number.
    static engine::Event<float>& OnDistanceChanged();
    // A tap in flight started the special ability.
    static engine::Event<>& OnAbilityStartActive();
    static engine::Event<>& OnBestScoreLineReached();
    // The result board or the league map landed over [left, right].
    static engine::Event<float, float>& OnBoardEndFalling();

    LevelState currentLevelState = LevelState::None;
    float distance = 0.0f;
    // Run-distance units per world unit.
    float currentScoreMultiplier = 1.0f;
    FlyingCharacter* currentFlyingCharacter = nullptr;
    // The dead penguins of earlier runs lying on the course.
    std::vector<DeadCharacter*> deadFlyingCharacters;
    engine::Vector3 tutorialPosition;

    LevelState CurrentLevelState() const { return currentLevelState; }
    // The distance times the velocity-increasing upgrade's normalisation factor.
    float DistanceWithStartMultiplier() const;
    engine::Transform* CachedTransform() const { return transform(); }
    Background* CurrentBackground() const { return currentBackground; }
    void SetCurrentBackground(Background* background) { currentBackground = background; }
    // The penguin's world position, zero without a penguin.
    engine::Vector3 CurrentFlyingCharacterPosition() const;
    // The flight forecast: a point every 0.1 s until the landing; null without a penguin.
    const std::vector<engine::Vector3>* FlyingCharacterPositions() const;

    // (penguin x - xPosition) * s / (1 - s), s the current background's decal speed x.
    float GetXOffsetForMeetWithObject(float xPosition) const;
    // (endPosition - penguin x) * s.
    float GetXOffsetForParallax(float endPosition) const;

    void AddParallaxObject(engine::Transform* objectTransform);
    void AddParallaxObject(engine::Transform* objectTransform, float speedCoefficient);
    void RemoveParallaxObject(engine::Transform* objectTransform);

    void BoardEndFalling(float leftBorderPosition, float rightBorderPosition);
    void ForceBeat();
    void InitLevel();
    void UpdateLevel(float deltaTime);
    void BackgroundManager_OnNeedChangeBackground(BackgroundType type);
    void RestartLevel();
    void FinishLevel();
    void ShowLeaderBoard();

private:
    Background* currentBackground = nullptr;
};
