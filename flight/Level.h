#pragma once
#include <string>
#include <vector>

#include "flight/BitKickType.h"
#include "flight/CollidableType.h"
#include "flight/FlyingCharacterState.h"
#include "flight/GameType.h"
#include "flight/LevelState.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"
#include "progression/League.h"
#include "progression/UpgradeType.h"
#include "world/BackgroundType.h"

class Background;
class BeatingCharacter;
class BestScoreFlag;
class BestScoreLine;
class BigboardMap;
class DeadCharacter;
class FlyingCharacter;
class GUIScreen;
class IFlyingCharacterAbility;
class LeagueLine;
class ParallaxObjects;
class StartBackground;

// The run: its states, distance and penguin, and what it drives of the
// course world every frame.
class Level : public engine::Component {
public:
    // Where a penguin of an earlier run came to rest.
    struct DeadFlyingCharacter {
        // Distance units along the course, negative, a whole number.
        float xPosition = 0.0f;
        std::string animationName;
        std::string skinName;

        template <class V>
        void Fields(V& v) {
            v("xPosition", xPosition);
            v("animationName", animationName);
            v("skinName", skinName);
        }
        bool operator==(const DeadFlyingCharacter&) const = default;
    };

    static constexpr float MAX_DISTANCE_BETWEEN_DEAD_CHARACTER_AND_CAMERA = 1000.0f;
    static constexpr float RUMBLEHORN_TUTORIAL_BEAT_FORCE_X = -6500.0f;
    static constexpr float RUMBLEHORN_TUTORIAL_BEAT_FORCE_Y = 2000.0f;

    // Raised at the end of every level-state change with the penguin's position.
    static engine::Event<LevelState, engine::Vector3>& OnLevelStateChanged();
    // Every write of the run's distance, truncated to a whole number.
    static engine::Event<float>& OnDistanceChanged();
    // A kick was accepted: the penguin's flight velocity.
    static engine::Event<engine::Vector2>& OnFlyingStart();
    // A tap in flight started the special ability.
    static engine::Event<>& OnAbilityStartActive();
    static engine::Event<>& OnBestScoreLineReached();
    static engine::Event<>& OnLeagueLineReached();
    // The score multiplier changed with the velocity upgrade.
    static engine::Event<float>& OnScoreMultiplierUpdate();
    // The result board or the league map landed over [left, right].
    static engine::Event<float, float>& OnBoardEndFalling();
    // After every contact the penguin reports: the combo and the penguin's position.
    static engine::Event<int, engine::Vector3>& OnCollisionWithObstacle();

    // Template data.
    GameType gameType = GameType::PenguinThrow;
    std::string parallaxObjectsTemplate;
    float beatShakeDuration = 0.0f;
    float beatShakeRadius = 0.0f;
    float killingPiranhasDelay = 1.0f;
    int minPausePopupMatches = 0;
    float minTimeForAutomaticShowingMenuScreen = 0.0f;
    float minDeadFlyingCharacterDistance = 1000.0f;
    int deadFlyingCharactersCount = 5;
    // Which bought upgrades make the penguin or the bear play its joy animation.
    std::vector<UpgradeType> flyingCharacterUpgradeTypes;
    std::vector<UpgradeType> beatingCharacterUpgradeTypes;
    std::string bigboardMapTemplate;
    // Course markers: templates and their world positions before the course offset.
    std::string bestScoreFlagTemplate;
    engine::Vector3 initBestScoreFlagOffset;
    std::string bestScoreLineTemplate;
    engine::Vector3 initBestScoreLineOffset;
    std::string leagueLineTemplate;
    engine::Vector3 initLeagueLineOffset;
    // The whack-a-mole after a missed swing.
    float oneWhackChance = 0.8f;
    int whacksCount = 5;
    float delayBeforeAutomaticWhack = 1.0f;

    template <class V>
    void Fields(V& v) {
        v("gameType", gameType);
        v("parallaxObjectsTemplate", parallaxObjectsTemplate);
        v("beatShakeDuration", beatShakeDuration);
        v("beatShakeRadius", beatShakeRadius);
        v("killingPiranhasDelay", killingPiranhasDelay);
        v("minPausePopupMatches", minPausePopupMatches);
        v("minTimeForAutomaticShowingMenuScreen", minTimeForAutomaticShowingMenuScreen);
        v("minDeadFlyingCharacterDistance", minDeadFlyingCharacterDistance);
        v("deadFlyingCharactersCount", deadFlyingCharactersCount);
        v("flyingCharacterUpgradeTypes", flyingCharacterUpgradeTypes);
        v("beatingCharacterUpgradeTypes", beatingCharacterUpgradeTypes);
        v("bigboardMapTemplate", bigboardMapTemplate);
        v("bestScoreFlagTemplate", bestScoreFlagTemplate);
        v("initBestScoreFlagOffset", initBestScoreFlagOffset);
        v("bestScoreLineTemplate", bestScoreLineTemplate);
        v("initBestScoreLineOffset", initBestScoreLineOffset);
        v("leagueLineTemplate", leagueLineTemplate);
        v("initLeagueLineOffset", initLeagueLineOffset);
        v("oneWhackChance", oneWhackChance);
        v("whacksCount", whacksCount);
        v("delayBeforeAutomaticWhack", delayBeforeAutomaticWhack);
    }

    LevelState currentLevelState = LevelState::None;
    float distance = 0.0f;
    // Run-distance units per world unit.
    float currentScoreMultiplier = 1.0f;
    FlyingCharacter* currentFlyingCharacter = nullptr;
    BeatingCharacter* currentBeatingCharacter = nullptr;
    // The dead penguins of earlier runs placed in this run, and beside each its stored place.
    std::vector<DeadCharacter*> deadFlyingCharacters;
    std::vector<DeadFlyingCharacter> deadFlyingCharacterEntries;
    // Placed dead penguins that were hit; still updated until the rebuild.
    std::vector<DeadCharacter*> removedDeadFlyingCharacters;
    engine::Transform* deadFlyingCharactersParentTransform = nullptr;
    engine::Vector3 tutorialPosition;
    int countCollisionsBetweenCollisionWithGround = 0;
    // The frame of the hit tutorial's forced swing: that press swings once.
    int forcedBeatFrame = -1;
    BitKickType kickType = BitKickType::NONE;
    bool isAbilityUsed = false;
    bool isRecordBroken = false;
    // This run's course markers.
    engine::Ref<BestScoreFlag> bestScoreFlag;
    engine::Ref<BestScoreLine> bestScoreLine;
    // Kept in the order of their thresholds, so they are reached lowest first.
    std::vector<engine::Ref<LeagueLine>> leagueLines;
    std::vector<League> currentLeagues;
    bool isBestScoreReached = false;
    int currentLeagueLineIndex = 0;
    // This miss's whack-a-mole.
    bool isOneWhackEnabled = false;
    int currentWhacksCount = 0;
    float currentDelayBeforeAutomatickWhack = 0.0f;
    bool isWhackEnabled = false;

    // Checks the template's whack count against the penguin's sequence.
    void OnAfterDeserialize();

    void OnEnable() override;
    void OnDisable() override;

    LevelState CurrentLevelState() const { return currentLevelState; }
    void SetCurrentLevelState(LevelState state);
    float Distance() const { return distance; }
    void SetDistance(float value);
    bool IsGameStartAvailable() const;
    // The distance times the velocity-increasing upgrade's normalisation factor.
    float DistanceWithStartMultiplier() const;
    engine::Transform* CachedTransform() const { return transform(); }
    Background* CurrentBackground() const { return currentBackground; }
    void SetCurrentBackground(Background* background) { currentBackground = background; }
    StartBackground* GetStartBackground() const { return startBackground; }
    // The penguin's world position, zero without a penguin.
    engine::Vector3 CurrentFlyingCharacterPosition() const;
    float TargetMaxXCurrentFlyingCharacterVelocity() const;
    // World point of the penguin held inside the camera's penguin area; the
    // screen origin's world point without a penguin.
    engine::Vector3 CurrentFlyingCharacterInScreenPosition() const;
    // The flight forecast: a point every 0.1 s until the landing; null without a penguin.
    const std::vector<engine::Vector3>* FlyingCharacterPositions() const;
    // The current penguin's special ability; null without a penguin or ability.
    IFlyingCharacterAbility* CurrentFlyingCharacterAbility() const;

    // (penguin x - xPosition) * s / (1 - s), s the current background's decal speed x.
    float GetXOffsetForMeetWithObject(float xPosition) const;
    // (endPosition - penguin x) * s.
    float GetXOffsetForParallax(float endPosition) const;

    void AddParallaxObject(engine::Transform* objectTransform);
    void AddParallaxObject(engine::Transform* objectTransform, float speedCoefficient);
    bool RemoveParallaxObject(engine::Transform* objectTransform);

    void BoardEndFalling(float leftBorderPosition, float rightBorderPosition);
    void ForceBeat();
    void InitLevel();
    void StartLevel();
    void StopLevel() {}
    void UpdateLevel(float deltaTime);
    void RestartLevel();
    void FinishLevel();
    void RenewLevel();
    void ShowLeaderBoard();
    // Asks the fatality manager for a finishing scene; false when none plays.
    bool StartFatality();
    void StopFatality();
    // The whack-a-mole screen's tap and the automatic timer: one whack when allowed.
    void WhackAMole();
    // Re-places the best-score flag and line for the current multiplier.
    void UpdateLevelLinesPosition();

    // Dead penguins of earlier runs.
    const std::vector<DeadFlyingCharacter>& DeadFlyingCharactersSettings();
    const std::vector<DeadFlyingCharacter>& CurrentDeadCharacterSettings() const {
        return currentDeadCharacterSettings;
    }
    void AddDeadFlyingCharacterToList();
    void CreateDeadFlyingCharacter(const DeadFlyingCharacter& entry);
    void DestroyDeadFlyingCharaters();

    void GameScreen_OnMainButtonClicked();
    void GameScreen_OnMainButtonReleased();
    void BeatingCharacter_OnBeat();
    void FlyingCharacter_OnFlyingCharacterStateChanged(FlyingCharacter* character, FlyingCharacterState state);
    void FlyingCharacter_OnCollide(CollidableType type, CollisionReactionType reaction);
    void DeadCharacter_OnDeadFlyingCharacterRemoved(DeadCharacter* dead);
    void GUIScreen_OnHide(GUIScreen* screen);
    void GameManager_OnGameStart();
    void GameManager_OnGamePause(bool isPaused);
    void GameManager_OnGameSuspend(bool isEnteredBackground, bool isStartApplication, engine::TimeSpan span);
    void BigboardMap_OnBigboardAppear();
    // The results' league map of this run, once made.
    BigboardMap* CurrentBigboardMap() const { return currentBigboardMap; }
    void LeaderboardScrollView_OnScrollFinish();
    void BackgroundManager_OnNeedChangeBackground(BackgroundType type);
    void GUIUpgradeControl_OnUpgradeBought(UpgradeType type);
    void BitsChoosingPopup_OnNewBitSelected();
    void FlyingCharacter_OnCrapStart();
    void GUIScreen_OnShow(GUIScreen* screen);
    void BeatingCharacter_OnShot();
    void BeatingCharacter_OnWhack();
    void FlyingCharacter_OnWhackFinished();
    void CustomGUI_OnDebugGUI();
    void UpgradeManager_OnUpgradeLeveledUp(UpgradeType type);
    void IceHoleObstacle_OnIceHoleEntered(engine::Vector3 right, engine::Vector3 left);

private:
    void CheckAutomaticMenu();
    void SendFinishAnalytics();
    void PlayStickEffect();
    void FinishFlight();
    void LoadDeadFlyingCharacters();
    void PlaceDeadFlyingCharactersInReach();
    void UpdateDeadFlyingCharacters(engine::Vector3 move, float cameraLeftX, float cameraRightX);
    void TryShowPausePopup();
    void PressMainButton();
    bool IsHitTutorialActive() const;
    // Course markers.
    void PlaceLevelLines();
    void PlaceBestScoreMarkers();
    void DestroyBestScoreMarkers();
    void DestroyLevelLines();
    void PlaceLeagueLinesInReach();
    // Start-relative x a course marker is made at so that the penguin meets
    // it at courseDistance, given the layer speed it moves with from now on.
    float CourseMarkerXPosition(float courseDistance) const;
    void CheckLevelLinesReached();
    void UpdateLevelLines(engine::Vector2 move);
    void PlayLineReachedEffects(engine::Transform* line);
    template <class T>
    T* CreateCourseMarker(const std::string& templateName, engine::Vector3 offset);
    // The whack-a-mole.
    void EnterWhackAMole();
    void UpdateWhackAMole(float deltaTime);
    void ReturnFromWhackAMole();

    Background* currentBackground = nullptr;
    StartBackground* startBackground = nullptr;
    ParallaxObjects* parallaxObjects = nullptr;
    BigboardMap* currentBigboardMap = nullptr;
    float currentTimeForAutomaticShowingMenuScreen = 0.0f;
    float initialCurrentFlyingChatacterXPosition = 0.0f;
    float previousCurrentFlyingCharacterXPosition = 0.0f;
    engine::DateTime startLevelTime = engine::DateTime::MinValue;
    bool hasFlown = false;
    std::vector<DeadFlyingCharacter> deadFlyingCharactersSettings;
    std::vector<DeadFlyingCharacter> currentDeadCharacterSettings;
    int currentDeadCharactersCount = 5;
    engine::Vector2 relativeDeadCharactersSpeed;
};
