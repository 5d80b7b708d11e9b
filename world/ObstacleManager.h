/*
 * Holds the course generator's tuning data and its run state in one singleton object. The public
 * fields are offered by name to a visitor through Fields, while the private ones are left out and
 * start from their initialisers. The level drives the object once per frame through
 * UpdateObstacleManager, passing the time step, the scroll offset, the character's velocity and
 * the left camera edge. Obstacle kinds pass through the queue preGeneratedObstacles before
 * becoming pooled objects. Those objects live in two lists, one for obstacles and one for money,
 * which the const accessors expose without letting callers change them.
 */
#pragma once
#include <utility>
#include <vector>

#include "flight/CollidableType.h"
#include "framework/SingletonBehaviour.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Object.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/resources/Template.h"
#include "platform/resources/TemplateRef.h"
#include "platform/time/TimeSpan.h"
#include "progression/TutorialType.h"
#include "progression/UpgradeAutomaticInfo.h"
#include "progression/UpgradeType.h"
#include "world/BackgroundOffsetMultiplierSetting.h"
#include "world/BackgroundType.h"
#include "world/ObstacleType.h"

// Both classes appear here only as pointers, references or template arguments, so a declaration is
// enough. Source that calls their members has to include the full definitions itself.
class Level;
class ObstacleGeneral;

// The course generator: keeps five obstacles ahead of the penguin, picks
// their kinds from weighted tables, lays coins and gems along the flight
// forecast, moves everything on the course and removes what fell behind.
class ObstacleManager : public SingletonBehaviour<ObstacleManager> {
public:
    // The four constants of this group are fixed at build time, unlike the fields further down,
    // which Fields lets a visitor overwrite.
    static constexpr int OBSTACLES_GENERATING_BUFFER_SIZE = 5;
    static constexpr float KILLER_WHALE_Y_OFFSET = 400.0f;
    static constexpr int MAX_MONEY_COUNT = 5;
    // Kinds drawn per frame while filling the slots; tables that offer no
    // kind with a template must not hold the frame.
    static constexpr int MAX_GENERATION_DRAWS_PER_FRAME = 64;

    // One row of a weighted table: a kind, its weight, and the matches, distance and background it
    // depends on. A row left at its defaults names None with weight 0 and sets both minimums to 0.
    struct ObstacleGenerationSettings {
        ObstacleType type = ObstacleType::None;
        float weight = 0.0f;
        int minMatchesCountForAppear = 0;
        float minDistanceForAppear = 0.0f;
        BackgroundType backgroundForAppear{};

        // Calls the visitor with a key and a reference to each member, so the same function serves
        // a visitor that reads the values and one that writes them. The string is the key the
        // visitor sees: renaming the member alone keeps existing data readable, renaming the
        // string does not.
        template <class V>
        void Fields(V& v) {
            v("type", type);
            v("weight", weight);
            v("minMatchesCountForAppear", minMatchesCountForAppear);
            v("minDistanceForAppear", minDistanceForAppear);
            v("backgroundForAppear", backgroundForAppear);
        }
    };

    // Pairs a tuned spacing with the run state that goes with it, so the two stay together for
    // each kind.
    struct ObstacleDistanceGenerationInfo {
        ObstacleType type = ObstacleType::None;
        float distanceBetweenObstacles = 0.0f;
        // Left out of Fields because it is run state: a visitor neither fills nor stores it. Code
        // that starts a new run can't rely on loading to clear it.
        engine::Vector3 lastWorldGenerationPosition;

        template <class V>
        void Fields(V& v) {
            v("type", type);
            v("distanceBetweenObstacles", distanceBetweenObstacles);
        }
    };

    // Wraps a list so that a list of lists can be visited: each inner list becomes an object with
    // the single named field internalList.
    struct ObstacleTypeListWrapper {
        std::vector<ObstacleType> internalList;

        template <class V>
        void Fields(V& v) {
            v("internalList", internalList);
        }
    };

    // Generation.
    float additionalDistanceForDeleting = 1000.0f;
    std::vector<ObstacleTypeListWrapper> firstMatchesGenerationSettings;
    std::vector<ObstacleGenerationSettings> positiveRandomObstaclesGenerationSettingsQuorrintMode;
    std::vector<ObstacleGenerationSettings> negativeRandomObstaclesGenerationSettingsQuorrintMode;
    float startPositiveQuorrintRandomChance = 0.0f;
    float finishPositiveQuorrintRandomChance = 0.0f;
    engine::AnimationCurve positiveQuorrintModeRandomChanceCurve;
    float startPositiveQuorrintCheatedChance = 0.0f;
    float finishPositiveQuorrintCheatedChance = 0.0f;
    engine::AnimationCurve positiveQuorrintModeCheatedChanceCurve;
    std::vector<ObstacleDistanceGenerationInfo> obstaclesDistanceGenerationInfo;
    // In seconds, like the argument of RecalculateCheatedGenerationAvailability; the default of
    // 3600 is one hour. The suspend event brings a TimeSpan instead, which has to be turned into
    // seconds before the two can be compared.
    float minSecondsOfflineForCheatedGeneration = 3600.0f;
    int minMatchesForCheatedGeneration = 1;
    int matchesLastingCheatedGeneration = 1;
    int matchesBetweenCheatedGeneration = 8;
    std::vector<UpgradeType> boughtUpgradesTypesForCheatedGeneration;
    int minBoughtUpgradesForCheatedGeneration = 3;
    int countGamesBetweenChestsWithSubscription = 10;
    int minMatchesForChest = 0;
    int minBounceForChestCreate = 0;
    int maxBounceForChestCreate = 0;
    std::vector<ObstacleType> rumblehornAbilityTutorialGenerationSettings;
    std::vector<ObstacleType> neededRumblehornAbilityTutorialObstaclesType;
    std::vector<ObstacleType> abilityTutorialCheatedObstaclesTypes;
    std::vector<ObstacleType> hitTutorialGenerationSettings;
    std::vector<ObstacleType> amazingHitTutorialGenerationSettings;
    std::vector<BackgroundOffsetMultiplierSetting> backgroundsOffsetMultiplierSettings;

    // Money.
    float minCoinsYPosition = 0.0f;
    float maxCoinsYPosition = 0.0f;
    float coinsGenerationChance = 0.0f;
    float minGemsYPosition = 0.0f;
    float maxGemsYPosition = 0.0f;
    // Measured in run distance, not in world units. CheatedGemSpacing does the conversion with the
    // level's score multiplier, so this number must not be compared directly with an x position
    // such as lastCheatedGemXPosition.
    float distanceBetweenCheatedGems = 5000.0f;
    float trajectoryLineOffset = 50.0f;
    float gemsGenerationUpperTrajectoryLineChance = 0.0f;
    float gemsGenerationOnTrajectoryLineChance = 0.0f;
    // Fields passes both bounds through unchecked, so keeping the minimum at or below the maximum
    // is up to the data.
    float minDistanceBetweenMoney = 1000.0f;
    float maxDistanceBetweenMoney = 5000.0f;

    // Visits every non-static public field of the class and no private one. A new tuning field
    // needs a line here too, otherwise it keeps its initialiser whatever the data says.
    template <class V>
    void Fields(V& v) {
        v("additionalDistanceForDeleting", additionalDistanceForDeleting);
        v("firstMatchesGenerationSettings", firstMatchesGenerationSettings);
        v("positiveRandomObstaclesGenerationSettingsQuorrintMode",
          positiveRandomObstaclesGenerationSettingsQuorrintMode);
        v("negativeRandomObstaclesGenerationSettingsQuorrintMode",
          negativeRandomObstaclesGenerationSettingsQuorrintMode);
        v("startPositiveQuorrintRandomChance", startPositiveQuorrintRandomChance);
        v("finishPositiveQuorrintRandomChance", finishPositiveQuorrintRandomChance);
        v("positiveQuorrintModeRandomChanceCurve", positiveQuorrintModeRandomChanceCurve);
        v("startPositiveQuorrintCheatedChance", startPositiveQuorrintCheatedChance);
        v("finishPositiveQuorrintCheatedChance", finishPositiveQuorrintCheatedChance);
        v("positiveQuorrintModeCheatedChanceCurve", positiveQuorrintModeCheatedChanceCurve);
        v("obstaclesDistanceGenerationInfo", obstaclesDistanceGenerationInfo);
        v("minSecondsOfflineForCheatedGeneration", minSecondsOfflineForCheatedGeneration);
        v("minMatchesForCheatedGeneration", minMatchesForCheatedGeneration);
        v("matchesLastingCheatedGeneration", matchesLastingCheatedGeneration);
        v("matchesBetweenCheatedGeneration", matchesBetweenCheatedGeneration);
        v("boughtUpgradesTypesForCheatedGeneration", boughtUpgradesTypesForCheatedGeneration);
        v("minBoughtUpgradesForCheatedGeneration", minBoughtUpgradesForCheatedGeneration);
        v("countGamesBetweenChestsWithSubscription", countGamesBetweenChestsWithSubscription);
        v("minMatchesForChest", minMatchesForChest);
        v("minBounceForChestCreate", minBounceForChestCreate);
        v("maxBounceForChestCreate", maxBounceForChestCreate);
        v("rumblehornAbilityTutorialGenerationSettings", rumblehornAbilityTutorialGenerationSettings);
        v("neededRumblehornAbilityTutorialObstaclesType", neededRumblehornAbilityTutorialObstaclesType);
        v("abilityTutorialCheatedObstaclesTypes", abilityTutorialCheatedObstaclesTypes);
        v("hitTutorialGenerationSettings", hitTutorialGenerationSettings);
        v("amazingHitTutorialGenerationSettings", amazingHitTutorialGenerationSettings);
        v("backgroundsOffsetMultiplierSettings", backgroundsOffsetMultiplierSettings);
        v("minCoinsYPosition", minCoinsYPosition);
        v("maxCoinsYPosition", maxCoinsYPosition);
        v("coinsGenerationChance", coinsGenerationChance);
        v("minGemsYPosition", minGemsYPosition);
        v("maxGemsYPosition", maxGemsYPosition);
        v("distanceBetweenCheatedGems", distanceBetweenCheatedGems);
        v("trajectoryLineOffset", trajectoryLineOffset);
        v("gemsGenerationUpperTrajectoryLineChance", gemsGenerationUpperTrajectoryLineChance);
        v("gemsGenerationOnTrajectoryLineChance", gemsGenerationOnTrajectoryLineChance);
        v("minDistanceBetweenMoney", minDistanceBetweenMoney);
        v("maxDistanceBetweenMoney", maxDistanceBetweenMoney);
    }

    void OnEnable() override;
    void OnDisable() override;

    void InitObstacles();
    void SetGenerationObstaclesAvailability(bool isAvailable);
    // The level arrives as a pointer, while the private steps such as FillObstacles and
    // TrySpawnMoney take a reference. It therefore has to be known to be non-null before any of
    // them is called.
    void UpdateObstacleManager(float deltaTime, float offset, Level* currentLevel,
                               engine::Vector2 currentFlyingCharacterVelocity, float cameraLeftXPosition);
    void ResetGeneration();
    void SetFlyingCharacterDetection();
    void RemoveObstacle(ObstacleGeneral* obstacle);

    int MatchesCount() const;
    const std::vector<BackgroundOffsetMultiplierSetting>& BackgroundsOffsetMultiplierSettings() const {
        return backgroundsOffsetMultiplierSettings;
    }
    float DistanceBetweenGems() const { return distanceBetweenCheatedGems; }

    // Run state, read by tests and the level.
    const std::vector<engine::Ref<ObstacleGeneral>>& ExistedObstacles() const { return existedObstacles; }
    // This and ExistedObstacles return live views, not snapshots. Their contents change as the
    // course is updated, so a caller should not hold iterators or element references across an
    // update.
    const std::vector<engine::Ref<ObstacleGeneral>>& ExistedMoney() const { return existedMoney; }
    // Coin and gem groups laid since the generation was last reset (this run).
    int LaidCoinsCount() const { return laidCoinsCount; }
    // The coins in the groups laid this run.
    int LaidCoinPiecesCount() const { return laidCoinPiecesCount; }
    int LaidGemsCount() const { return laidGemsCount; }
    const std::vector<ObstacleType>& PreGeneratedObstacles() const { return preGeneratedObstacles; }
    bool IsGenerationObstaclesAvailable() const { return isGenerationObstaclesAvailable; }
    bool IsChestAvailable() const { return isChestAvailable; }
    bool IsChestWasCreated() const { return isChestWasCreated; }
    int CountBounce() const { return countBounce; }
    int CountBounceForCreateChest() const { return countBounceForCreateChest; }
    bool IsCheatedGenerationAvailable() const { return isCheatedGenerationAvailable; }
    bool IsCheatedGenerationActive() const { return isCheatedGenerationActive; }
    float CurrentDistanceBetweenMoney() const { return currentDistanceBetweenMoney; }
    CollidableType NextGenerationMoneyCollidableType() const { return nextGenerationMoneyCollidableType; }
    float LastCheatedGemXPosition() const { return lastCheatedGemXPosition; }
    const std::vector<ObstacleGenerationSettings>& CurrentPositiveTable() const {
        return currentPositiveRandomObstaclesGenerationSettings;
    }
    const std::vector<ObstacleGenerationSettings>& CurrentNegativeTable() const {
        return currentNegativeRandomObstaclesGenerationSettings;
    }

    // The next kind for the queue and a distance: drawn when the queue is
    // empty, then taken from its head; None when nothing is queued.
    ObstacleType GenerateObstacle(float distance);
    void RecalculateChestAvailability();
    void RecalculateCheatedGenerationAvailability(float offlineSeconds);

private:
    // The source is const and the target holds its rows by value, so changes to a built table
    // leave the loaded tuning as it was and the table can be built again from it.
    void BuildTable(const std::vector<ObstacleGenerationSettings>& source,
                    std::vector<ObstacleGenerationSettings>& target);
    void RefreshGenerationInfo();
    void WarmUpPools();
    void AppendList(const std::vector<ObstacleType>& list);
    void PositiveDraw();
    void NegativeDraw();
    ObstacleType WeightedPick(const std::vector<ObstacleGenerationSettings>& table);
    // The pointer is non-const so that a caller can record lastWorldGenerationPosition in the row
    // as well as read the spacing. Don't keep it across a change to the size of the row list,
    // which can move the rows.
    ObstacleDistanceGenerationInfo* DistanceInfo(ObstacleType type);
    void FillObstacles(Level& level, float cameraLeftX);
    void TrySpawnObstacles(Level& level, float cameraLeftX, float landingX);
    // Const for the manager: the position is worked out from the level and the slot without
    // changing any generation state.
    float JumpingKillerWhaleX(Level& level, float slotX) const;
    void CollectForAbilityTutorial(ObstacleType type, ObstacleGeneral* obstacle);
    void DetectAbilityTutorial(Level& level);
    // Takes the list as a parameter so that obstacles and money can share one pass, and by
    // non-const reference so that entries can be removed. Removal from a vector shifts the rest:
    // once index 2 is erased, the old index 3 sits at 2, and a forward walk that still advances
    // would skip it.
    void UpdateObjects(std::vector<engine::Ref<ObstacleGeneral>>& objects, float deltaTime, float offset,
                       engine::Vector2 position, float cameraLeftX, engine::Vector2 velocity, float rightEdge);

    // Money.
    void TrySpawnMoney(float cameraLeftX, Level& level);
    void SpawnCoin(float x, float rightBound, Level& level);
    void SpawnGem(float last, float cameraLeftX, Level& level);
    // True when a path gem was laid.
    bool GenerateCheatedGem(Level& level, float cameraLeftX);
    void DrawMoneyGap();
    void DrawNextMoneyKind();
    // The run distance between path gems in world units; false (logged) when
    // the score multiplier cannot divide it.
    bool CheatedGemSpacing(const Level& level, float& spacing);

    // A pooled object of one of the kind's templates, parented here; null
    // when the kind has none.
    ObstacleGeneral* PopObstacle(ObstacleType type);
    // The counterpart of PopObstacle. A pooled object can be handed out again later as a new
    // obstacle, so references to it, including those in the tutorial lists, must not be used as if
    // they still meant the old one.
    void ReturnObstacle(ObstacleGeneral* obstacle);
    void CacheTemplates();

    void GameManager_OnGameSuspend(bool isEnteredBackground, bool isStartApplication, engine::TimeSpan interval);
    void StatisticsManager_OnMatchesCountChanged(int matchesCount);
    void UpgradeManager_OnUpgradeLeveledUp(UpgradeType type);
    void Level_OnAbilityStartActive();
    void FlyingCharacter_OnCollide(CollidableType collidableType, CollisionReactionType reaction);
    void BackgroundManager_OnBackgroundChanged(BackgroundType type);

    // Separate lists keep the two limits independent: five money groups on the course take up none
    // of the five obstacle slots.
    std::vector<engine::Ref<ObstacleGeneral>> existedObstacles;
    std::vector<engine::Ref<ObstacleGeneral>> existedMoney;
    int laidCoinsCount = 0;
    // Counts single coins where laidCoinsCount counts groups. After one group of five coins and
    // one of three, laidCoinsCount is 2 and this is 8.
    int laidCoinPiecesCount = 0;
    int laidGemsCount = 0;
    std::vector<ObstacleGenerationSettings> currentPositiveRandomObstaclesGenerationSettings;
    std::vector<ObstacleGenerationSettings> currentNegativeRandomObstaclesGenerationSettings;
    // Points at table rows instead of copying them, so the entries dangle as soon as that table is
    // rebuilt. As a member it can keep its capacity from one draw to the next.
    std::vector<const ObstacleGenerationSettings*> filteredRows;  // scratch of one draw
    std::vector<ObstacleType> preGeneratedObstacles;
    GenerationInfo currentGenerationInfo;
    float currentGeneratedObstacleXPosition = 0.0f;
    float currentLeftCameraPositionX = 0.0f;
    // Kept as an int so that it can be tested with a bit mask: 6 & 2 gives 2, a match. The initial
    // 0 shares no bit with any mask, so such a test fails until a background has been reported.
    int currentBackgroundType = 0;  // flags of the last reported background; 0 before any
    // A plain pointer that does not keep the level alive. It gives code that is handed no level,
    // such as an event handler, a way to reach one, and must not be used after that level is gone.
    Level* frameLevel = nullptr;

    bool isGenerationObstaclesAvailable = false;
    bool isChestAvailable = false;
    bool isChestWasCreated = false;
    int countBounce = 0;
    int countBounceForCreateChest = 0;
    bool isCheatedGenerationAvailable = false;
    bool isCheatedGenerationActive = false;
    int boughtUpgradesForCheatedGeneration = 0;
    float lastFlyingCharacterGroundCollideXPosition = 0.0f;
    // Remembers that the draw limit has been reported, so a condition that lasts for many frames
    // need not be logged in each of them.
    bool isDrawBoundReported = false;

    // Entries here can refer to objects that are also in existedObstacles, so taking an object off
    // the course concerns these lists as well.
    std::vector<engine::Ref<ObstacleGeneral>> neededForRumblehornTutorialObstacles;
    std::vector<engine::Ref<ObstacleGeneral>> abilityTutorialCheatedObstacles;
    int rumblehornTutorialObstacleCount = 0;
    bool canDetectFlyingCharacterPositionWithRumblehornAbility = false;
    bool isRumblehornMiniHelpActive = false;

    // The gap and the kind of the next money group are kept as members so that one choice holds
    // over the frames until the group is laid. Before any draw the gap is 0 and the kind is Coin.
    float currentDistanceBetweenMoney = 0.0f;
    CollidableType nextGenerationMoneyCollidableType = CollidableType::Coin;
    float lastCheatedGemXPosition = 0.0f;
    bool isZeroScoreMultiplierReported = false;

    // The content registry's obstacle templates by kind, loaded once.
    std::vector<std::pair<ObstacleType, engine::Template*>> templatesByType;
    // Identifies the registry data the cache was built from. The address serves only for
    // comparison, and the count beside it reveals entries added or removed while the address stays
    // the same.
    const void* cachedTemplatesSource = nullptr;
    std::size_t cachedTemplatesCount = 0;
};

// The obstacle tutorial of a kind.
TutorialType TutorialTypeOf(ObstacleType type);
