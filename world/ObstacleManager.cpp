/*
 * Lays obstacles and money ahead of the penguin, moves them each frame and returns them to the
 * pool once they are behind the screen. The flight goes towards smaller x, so the back of each
 * list is the anchor for the next slot. InitObstacles prepares tables and counters,
 * SetGenerationObstaclesAvailability opens generation and queues scripted kinds, and
 * UpdateObstacleManager then does the frame's work. Kinds wait in preGeneratedObstacles, filled by
 * scripts or by weighted draws, until PopObstacle turns them into pooled objects. Bounces,
 * matches, purchases and tutorials steer what is drawn.
 */
#include "world/ObstacleManager.h"

#include <algorithm>
#include <cmath>

#include "flight/CameraController.h"
#include "flight/FlyingCharacter.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "framework/CustomDebug.h"
#include "framework/CustomPrefs.h"
#include "framework/pool/ObjectPoolHelper.h"
#include "platform/camera/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/ContentManager.h"
#include "progression/GamePrefs.h"
#include "progression/StatisticsManager.h"
#include "progression/TutorialManager.h"
#include "progression/UpgradeManager.h"
#include "world/BackgroundManager.h"
#include "world/CoinObstacle.h"
#include "world/CourseContext.h"
#include "world/ObstacleGeneral.h"

ENGINE_REGISTER_COMPONENT(ObstacleManager);

using Modules::General::Obsolete::ObjectPoolHelper;

namespace {
constexpr ObstacleType kWarmUpKinds[] = {ObstacleType::Seal, ObstacleType::WalrusCarl, ObstacleType::WalrusFrida,
                                         ObstacleType::Chest, ObstacleType::Stone};

bool Contains(const std::vector<ObstacleType>& list, ObstacleType type) {
    return std::find(list.begin(), list.end(), type) != list.end();
}

TutorialManager* Tutorials() { return TutorialManager::InstanceIfExist(); }
}  // namespace

// Several kinds share one popup, for example the walruses and seals. A kind without a case gives
// None, so a new kind that needs a hint has to be added here.
TutorialType TutorialTypeOf(ObstacleType type) {
    switch (type) {
        case ObstacleType::WalrusFrida:
        case ObstacleType::WalrusCarl:
        case ObstacleType::WalrusCrazy:
        case ObstacleType::Seal:
        case ObstacleType::SealMoron:
            return TutorialType::WalrusSeal;
        case ObstacleType::IceHill:
            return TutorialType::Snowman;
        case ObstacleType::MooseLegs:
        case ObstacleType::MooseAss:
        case ObstacleType::MooseBack:
            return TutorialType::Elk;
        case ObstacleType::Mushrooms:
            return TutorialType::Mushroom;
        case ObstacleType::IceArcher:
            return TutorialType::Archer;
        case ObstacleType::SwimmingKillerWhale:
            return TutorialType::KillerWhale;
        default:
            return TutorialType::None;
    }
}

// [SECTION] Listeners

void ObstacleManager::OnEnable() {
    GameManager::OnGameSuspend() += {this, &ObstacleManager::GameManager_OnGameSuspend};
    StatisticsManager::OnMatchesCountChanged() += {this, &ObstacleManager::StatisticsManager_OnMatchesCountChanged};
    UpgradeManager::OnUpgradeLeveledUp() += {this, &ObstacleManager::UpgradeManager_OnUpgradeLeveledUp};
    Level::OnAbilityStartActive() += {this, &ObstacleManager::Level_OnAbilityStartActive};
    FlyingCharacter::OnCollide() += {this, &ObstacleManager::FlyingCharacter_OnCollide};
    BackgroundManager::OnBackgroundChanged() += {this, &ObstacleManager::BackgroundManager_OnBackgroundChanged};
}

// Mirrors OnEnable entry by entry. A listener added there without its pair here would stay
// subscribed while the manager is disabled.
void ObstacleManager::OnDisable() {
    GameManager::OnGameSuspend() -= {this, &ObstacleManager::GameManager_OnGameSuspend};
    StatisticsManager::OnMatchesCountChanged() -= {this, &ObstacleManager::StatisticsManager_OnMatchesCountChanged};
    UpgradeManager::OnUpgradeLeveledUp() -= {this, &ObstacleManager::UpgradeManager_OnUpgradeLeveledUp};
    Level::OnAbilityStartActive() -= {this, &ObstacleManager::Level_OnAbilityStartActive};
    FlyingCharacter::OnCollide() -= {this, &ObstacleManager::FlyingCharacter_OnCollide};
    BackgroundManager::OnBackgroundChanged() -= {this, &ObstacleManager::BackgroundManager_OnBackgroundChanged};
}

void ObstacleManager::GameManager_OnGameSuspend(bool isEnteredBackground, bool, engine::TimeSpan interval) {
    // The interval counts as time away only on the return from the background, so a long enough
    // pause can grant assisted generation by itself.
    if (!isEnteredBackground) RecalculateCheatedGenerationAvailability(static_cast<float>(interval.TotalSeconds()));
}

void ObstacleManager::StatisticsManager_OnMatchesCountChanged(int) {
    RecalculateChestAvailability();
    // The -1 means no time away: with a threshold of 0 or more the offline test fails, and
    // purchases and match numbers decide.
    RecalculateCheatedGenerationAvailability(-1.0f);
}

void ObstacleManager::UpgradeManager_OnUpgradeLeveledUp(UpgradeType type) {
    if (std::find(boughtUpgradesTypesForCheatedGeneration.begin(), boughtUpgradesTypesForCheatedGeneration.end(),
                  type) != boughtUpgradesTypesForCheatedGeneration.end()) {
        ++boughtUpgradesForCheatedGeneration;
        RecalculateCheatedGenerationAvailability(-1.0f);
    }
    // Runs for each upgrade type, not just the listed ones, because the distance range for
    // positive obstacles itself comes from an upgrade.
    RefreshGenerationInfo();
}

void ObstacleManager::FlyingCharacter_OnCollide(CollidableType collidableType, CollisionReactionType reaction) {
    // Relies on the enum's order: reactions above Reset count as bounces towards the chest, so
    // reordering the enum changes when a chest can appear.
    if (static_cast<int>(reaction) > static_cast<int>(CollisionReactionType::Reset)) ++countBounce;
    TutorialManager* tutorials = Tutorials();
    const int needed = static_cast<int>(neededRumblehornAbilityTutorialObstaclesType.size());
    if (collidableType == CollidableType::WalrusCarl && tutorials && tutorials->IsRumblehornAbilityTutorialActive() &&
        rumblehornTutorialObstacleCount < needed) {
        // DetectAbilityTutorial turns detection off when it shows a hint, and this hit turns it on
        // for the next obstacle, except after the last one. With 3 needed, a count of 0 compares 3
        // with 1 and gives true, while a count of 2 compares 3 with 3 and gives false.
        canDetectFlyingCharacterPositionWithRumblehornAbility = needed != rumblehornTutorialObstacleCount + 1;
        ++rumblehornTutorialObstacleCount;
    }
}

void ObstacleManager::Level_OnAbilityStartActive() {
    TutorialManager* tutorials = Tutorials();
    if (!tutorials) return;
    // This flag covers help started by the hints that follow the finished tutorial. Help within
    // the tutorial is judged by the hit count further down.
    if (isRumblehornMiniHelpActive) {
        tutorials->StopRumblehornAbilityMiniHelp(false);
        isRumblehornMiniHelpActive = false;
    }
    const int needed = static_cast<int>(neededRumblehornAbilityTutorialObstaclesType.size());
    if (tutorials->IsRumblehornAbilityTutorialActive() && rumblehornTutorialObstacleCount < needed) {
        // The count has not yet grown for the hit to come, hence the + 1: with 3 needed the
        // argument is true at counts 0 and 1 and false at 2.
        tutorials->StopRumblehornAbilityMiniHelp(needed != rumblehornTutorialObstacleCount + 1);
    }
}

void ObstacleManager::BackgroundManager_OnBackgroundChanged(BackgroundType type) {
    // Kept as an int because WeightedPick tests it bit by bit against each row's background mask.
    currentBackgroundType = static_cast<int>(type);
}

int ObstacleManager::MatchesCount() const { return StatisticsManager::Instance()->MatchesCount(); }

// [SECTION] Run set-up and reset

void ObstacleManager::BuildTable(const std::vector<ObstacleGenerationSettings>& source,
                                 std::vector<ObstacleGenerationSettings>& target) {
    target.clear();
    for (const auto& row : source) {
        // Rows with a weight of 0 or less are left out, so WeightedPick sums positive weights
        // only.
        if (row.weight > 0.0f) target.push_back(row);
    }
    if (target.empty()) {
        CustomDebug::Log("List with obstacles is empty!");
        // A single filler row stands in, so the target table is not left empty.
        target.push_back({ObstacleType::FakeEmpty1, 1.0f, 0, 0.0f, BackgroundType{}});
    }
}

void ObstacleManager::RefreshGenerationInfo() {
    UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
    auto* generation =
        upgrades ? dynamic_cast<UpgradeGeneration*>(upgrades->GetUpgradeInfo(UpgradeType::Generation)) : nullptr;
    // Without the upgrade manager or the generation upgrade the previous range stays in force.
    if (generation) currentGenerationInfo = generation->CurrentGenerationValue();
}

void ObstacleManager::InitObstacles() {
    cachedTemplatesSource = nullptr;  // the registry may have new templates for this run
    BuildTable(positiveRandomObstaclesGenerationSettingsQuorrintMode, currentPositiveRandomObstaclesGenerationSettings);
    BuildTable(negativeRandomObstaclesGenerationSettingsQuorrintMode, currentNegativeRandomObstaclesGenerationSettings);
    RefreshGenerationInfo();
    RecalculateChestAvailability();
    DrawMoneyGap();
    lastCheatedGemXPosition = 0.0f;
    isChestWasCreated = false;
    // The integer range leaves out its upper end, hence the + 1: a minimum of 3 and a maximum of 5
    // give 3, 4 or 5.
    countBounceForCreateChest = engine::Random::Range(minBounceForChestCreate, maxBounceForChestCreate + 1);
    abilityTutorialCheatedObstacles.clear();
    TutorialManager* tutorials = Tutorials();
    if (tutorials && tutorials->IsRumblehornAbilityTutorialActive()) {
        rumblehornTutorialObstacleCount = 0;
        neededForRumblehornTutorialObstacles.clear();
        canDetectFlyingCharacterPositionWithRumblehornAbility = true;
    } else {
        canDetectFlyingCharacterPositionWithRumblehornAbility = false;
    }
    isRumblehornMiniHelpActive = false;
    // These two flags limit their messages to one per run, although the checks behind them can
    // fail on each frame.
    isDrawBoundReported = false;
    isZeroScoreMultiplierReported = false;
    // Has to follow the cache reset at the top, so that the pools are filled from the templates of
    // this run.
    WarmUpPools();
}

// Takes one object of each listed kind, and one coin, through pop, Init and return, so that the
// pool already holds copies when the flight asks for them. The removing loops empty both lists
// completely, so objects still laid at this point go back to the pool as well.
void ObstacleManager::WarmUpPools() {
    for (ObstacleType kind : kWarmUpKinds) {
        ObstacleGeneral* obstacle = PopObstacle(kind);
        if (!obstacle) continue;
        obstacle->Init({1.0f, 0.0f, 0.0f}, 0.0f);
        // The object has to be listed first, because RemoveObstacle returns only what it finds in
        // one of the two lists.
        existedObstacles.emplace_back(obstacle);
    }
    while (!existedObstacles.empty()) RemoveObstacle(existedObstacles.back());
    if (ObstacleGeneral* coin = PopObstacle(ObstacleType::Coin)) {
        coin->Init({0.0f, 0.0f, 0.0f}, 0.0f);
        existedMoney.emplace_back(coin);
    }
    while (!existedMoney.empty()) RemoveObstacle(existedMoney.back());
}

void ObstacleManager::AppendList(const std::vector<ObstacleType>& list) {
    preGeneratedObstacles.insert(preGeneratedObstacles.end(), list.begin(), list.end());
}

// Opening generation queues one scripted sequence at most. The tutorials are tried in a fixed
// order, and assisted generation and the lists for early matches apply only when none of the three
// is active. Closing it leaves laid objects and queued kinds in place.
void ObstacleManager::SetGenerationObstaclesAvailability(bool isAvailable) {
    isGenerationObstaclesAvailable = isAvailable;
    if (!isAvailable) return;
    TutorialManager* tutorials = Tutorials();
    if (tutorials && tutorials->IsRumblehornAbilityTutorialActive()) {
        AppendList(rumblehornAbilityTutorialGenerationSettings);
    } else if (tutorials && tutorials->IsAmazingHitTutorialActive()) {
        AppendList(amazingHitTutorialGenerationSettings);
    } else if (tutorials && tutorials->IsHitTutorialActive()) {
        AppendList(hitTutorialGenerationSettings);
    } else {
        const int matches = MatchesCount();
        if (isCheatedGenerationAvailable) {
            // Turns the grant into the state of this run and saves the match number, from which
            // the next grant is counted.
            isCheatedGenerationAvailable = false;
            isCheatedGenerationActive = true;
            CustomPrefs::SetInt(GamePrefs::LAST_MATCH_NUMBER_WITH_CHEATED_GENERATION, matches);
        }
        // The match count is the index, so a player with 0 matches gets the first list. Past the
        // end of the table nothing is queued and draws alone decide.
        if (matches >= 0 && matches < static_cast<int>(firstMatchesGenerationSettings.size())) {
            AppendList(firstMatchesGenerationSettings[static_cast<std::size_t>(matches)].internalList);
        }
    }
}

// Returns all laid objects and clears the run's counters. It must come before generation is
// opened, since it also empties the queue that opening fills.
void ObstacleManager::ResetGeneration() {
    while (!existedObstacles.empty()) RemoveObstacle(existedObstacles.back());
    while (!existedMoney.empty()) RemoveObstacle(existedMoney.back());
    for (auto& info : obstaclesDistanceGenerationInfo) info.lastWorldGenerationPosition = {};
    isGenerationObstaclesAvailable = false;
    laidCoinsCount = 0;
    laidCoinPiecesCount = 0;
    laidGemsCount = 0;
    countBounce = 0;
    // Only the active state ends here. A grant that is available but unused is left alone and
    // carries over to the next run.
    isCheatedGenerationActive = false;
    boughtUpgradesForCheatedGeneration = 0;
    isChestWasCreated = false;
    lastFlyingCharacterGroundCollideXPosition = 0.0f;
    preGeneratedObstacles.clear();
}

// Restarts the hit count and the list of awaited obstacles together, since the count is used as an
// index into that list.
void ObstacleManager::SetFlyingCharacterDetection() {
    rumblehornTutorialObstacleCount = 0;
    neededForRumblehornTutorialObstacles.clear();
    canDetectFlyingCharacterPositionWithRumblehornAbility = true;
}

// [SECTION] Chest and assisted generation

void ObstacleManager::RecalculateChestAvailability() {
    const int matches = MatchesCount();
    const int difference = matches - CustomPrefs::GetInt(GamePrefs::LAST_MATCH_NUMBER_WITH_GENERATED_CHEST, 0);
    const int interval = countGamesBetweenChestsWithSubscription;
    // With an interval of 4 and the last chest at match 10, match 14 gives 4 % 4 = 0 and
    // qualifies, while match 15 gives 1 and doesn't. An interval of 0 can't be used as a divisor,
    // so the difference itself must then be 0.
    const int remainder = interval == 0 ? difference : difference % interval;
    isChestAvailable = remainder == 0 && matches >= minMatchesForChest;
}

void ObstacleManager::RecalculateCheatedGenerationAvailability(float offlineSeconds) {
    // A grant stays until SetGenerationObstaclesAvailability uses it; later checks can't take it
    // back.
    if (isCheatedGenerationAvailable) return;
    // Time away and purchases grant it regardless of the match number, so they are tested before
    // the minimum number of matches.
    if (offlineSeconds >= minSecondsOfflineForCheatedGeneration ||
        boughtUpgradesForCheatedGeneration >= minBoughtUpgradesForCheatedGeneration) {
        isCheatedGenerationAvailable = true;
        return;
    }
    const int matches = MatchesCount();
    if (matches < minMatchesForCheatedGeneration) return;
    const int period = matchesLastingCheatedGeneration + matchesBetweenCheatedGeneration;
    // The default makes the first grant fall on the minimum match. With a minimum of 10, 5 matches
    // between and 2 lasting, it is 10 - 5 = 5, and match 10 gives 5 % 7 = 5, which reaches the 5
    // required. Once 10 is saved as the last match, matches 11 to 14 give 1 to 4 and match 15
    // qualifies again.
    const int last = CustomPrefs::GetInt(GamePrefs::LAST_MATCH_NUMBER_WITH_CHEATED_GENERATION,
                                         minMatchesForCheatedGeneration - matchesBetweenCheatedGeneration);
    const int remainder = period >= 1 ? (matches - last) % period : 0;
    isCheatedGenerationAvailable = remainder >= matchesBetweenCheatedGeneration;
}

// [SECTION] Kinds

ObstacleType ObstacleManager::GenerateObstacle(float distance) {
    // A draw is made only when the queue is empty, so scripted lists and repeated fillers are
    // played out first.
    if (preGeneratedObstacles.empty()) {
        float t = engine::Mathf::InverseLerp(currentGenerationInfo.startPositiveObstaclesGenerationDistance,
                                             currentGenerationInfo.finishPositiveObstaclesGenerationDistance, distance);
        float start = startPositiveQuorrintRandomChance;
        float finish = finishPositiveQuorrintRandomChance;
        const engine::AnimationCurve* curve = &positiveQuorrintModeRandomChanceCurve;
        if (isCheatedGenerationActive) {
            start = startPositiveQuorrintCheatedChance;
            finish = finishPositiveQuorrintCheatedChance;
            curve = &positiveQuorrintModeCheatedChanceCurve;
        }
        if (curve->length() > 0) t = curve->Evaluate(t);
        // The chance of a positive kind moves from start to finish as the run gets longer. With a
        // range of 0 to 1000, a distance of 250 gives t = 0.25; without a curve, chances of 0.8
        // and 0.4 then give 0.8 - 0.4 * 0.25 = 0.7.
        const float chance = engine::Mathf::Lerp(start, finish, t);
        if (engine::Random::value() <= chance) {
            PositiveDraw();
        } else {
            NegativeDraw();
        }
    }
    // A draw in which no row qualifies queues nothing, so front() needs this check.
    if (preGeneratedObstacles.empty()) return ObstacleType::None;
    const ObstacleType next = preGeneratedObstacles.front();
    preGeneratedObstacles.erase(preGeneratedObstacles.begin());
    return next;
}

void ObstacleManager::PositiveDraw() {
    // A due chest goes ahead of the weighted table. It needs a suitable match, no chest drawn yet
    // in this run and enough bounces.
    if (isChestAvailable && !isChestWasCreated && countBounce >= countBounceForCreateChest) {
        isChestWasCreated = true;
        // The match is saved when the chest is drawn, before an object for it exists, and the
        // chest interval counts from there.
        CustomPrefs::SetInt(GamePrefs::LAST_MATCH_NUMBER_WITH_GENERATED_CHEST, MatchesCount());
        countBounceForCreateChest = engine::Random::Range(minBounceForChestCreate, maxBounceForChestCreate + 1);
        preGeneratedObstacles.push_back(ObstacleType::Chest);
        return;
    }
    const ObstacleType kind = WeightedPick(currentPositiveRandomObstaclesGenerationSettings);
    if (kind != ObstacleType::None) preGeneratedObstacles.push_back(kind);
}

// Turns one pick into queue entries. FakeEmpty2 and FakeEmpty3 queue themselves two and three
// times and so answer that many requests. FakePositive is not queued itself but draws again from
// the positive side, where it can even yield the chest.
void ObstacleManager::NegativeDraw() {
    const ObstacleType kind = WeightedPick(currentNegativeRandomObstaclesGenerationSettings);
    switch (kind) {
        case ObstacleType::None:
            break;
        case ObstacleType::FakeEmpty2:
            preGeneratedObstacles.insert(preGeneratedObstacles.end(), 2, kind);
            break;
        case ObstacleType::FakeEmpty3:
            preGeneratedObstacles.insert(preGeneratedObstacles.end(), 3, kind);
            break;
        case ObstacleType::FakePositive:
            PositiveDraw();
            break;
        default:
            preGeneratedObstacles.push_back(kind);
            break;
    }
}

// Gives the first entry for the kind, or null for a kind without a spacing rule. Callers write
// through the pointer, so the stored position changes in place.
ObstacleManager::ObstacleDistanceGenerationInfo* ObstacleManager::DistanceInfo(ObstacleType type) {
    for (auto& info : obstaclesDistanceGenerationInfo) {
        if (info.type == type) return &info;
    }
    return nullptr;
}

ObstacleType ObstacleManager::WeightedPick(const std::vector<ObstacleGenerationSettings>& table) {
    // frameLevel is set only while UpdateObstacleManager runs; other callers get the current
    // level. Without a level the distance counts as 0, which leaves only rows without a distance
    // requirement.
    Level* level = frameLevel ? frameLevel : CourseContext::CurrentLevel();
    const float runDistance = level ? level->distance : 0.0f;
    const int matches = MatchesCount();
    const float slot = currentGeneratedObstacleXPosition;
    filteredRows.clear();
    float sum = 0.0f;
    for (const auto& row : table) {
        if (row.minDistanceForAppear > runDistance || matches < row.minMatchesCountForAppear) continue;
        // Each bit of the current background must be in the row's mask. With a mask of 3,
        // background 2 gives 2 & ~3 = 0 and stays, while background 4 gives 4 and is skipped.
        if ((currentBackgroundType & ~static_cast<int>(row.backgroundForAppear)) != 0) continue;
        if (const ObstacleDistanceGenerationInfo* info = DistanceInfo(row.type)) {
            const float meet = level ? level->GetXOffsetForMeetWithObject(slot) : 0.0f;
            // Both positions have the meeting offset taken out, as FillObstacles does when it
            // stores the last one, so the two can be compared. A distance exactly equal to the
            // required one is still too close.
            if (!(std::fabs(slot - meet - info->lastWorldGenerationPosition.x) > info->distanceBetweenObstacles)) {
                continue;
            }
        }
        // The pointers refer to rows of the table passed in and are used only within this call; a
        // rebuilt table would leave them dangling.
        filteredRows.push_back(&row);
        sum += row.weight;
    }
    // Walks the weights and takes each one off the draw. With weights 2, 3 and 5 and r = 4, the
    // first row leaves 2, which is within the second row's 3, so the second is picked.
    float r = engine::Random::Range(0.0f, sum);
    for (const ObstacleGenerationSettings* row : filteredRows) {
        if (r <= row->weight) return row->type;
        r -= row->weight;
    }
    // Reached when no row passed the filters, or when rounding leaves r just above the last
    // weight.
    return ObstacleType::None;
}

// [SECTION] Per frame

void ObstacleManager::UpdateObstacleManager(float deltaTime, float offset, Level* currentLevel,
                                            engine::Vector2 currentFlyingCharacterVelocity, float cameraLeftXPosition) {
    // While generation is closed, laid objects are neither moved nor removed by this method.
    if (!isGenerationObstaclesAvailable || !currentLevel) return;
    frameLevel = currentLevel;
    currentLeftCameraPositionX = cameraLeftXPosition;
    const float rightEdge =
        CameraController::ScreenToWorldPoint({static_cast<float>(engine::Screen::width()), 0.0f, 0.0f}).x;
    TutorialManager* tutorials = Tutorials();
    // The hit tutorial lays its obstacles under the forecast landing, the last forecast point.
    // Other flights fill the course by random gaps.
    if (tutorials && tutorials->IsHitTutorialActive()) {
        const std::vector<engine::Vector3>* forecast = currentLevel->FlyingCharacterPositions();
        if (forecast && !forecast->empty()) TrySpawnObstacles(*currentLevel, cameraLeftXPosition, forecast->back().x);
    } else {
        FillObstacles(*currentLevel, cameraLeftXPosition);
    }
    DetectAbilityTutorial(*currentLevel);
    TrySpawnMoney(cameraLeftXPosition, *currentLevel);
    const engine::Vector3 penguin = currentLevel->CurrentFlyingCharacterPosition();
    const engine::Vector2 position{penguin.x, penguin.y};
    // Runs after laying, so objects created in this frame already take part in its movement.
    UpdateObjects(existedObstacles, deltaTime, offset, position, cameraLeftXPosition, currentFlyingCharacterVelocity,
                  rightEdge);
    UpdateObjects(existedMoney, deltaTime, offset, position, cameraLeftXPosition, currentFlyingCharacterVelocity,
                  rightEdge);
    // The level is borrowed for the length of this call; clearing it keeps WeightedPick from using
    // a stale pointer later.
    frameLevel = nullptr;
}

void ObstacleManager::UpdateObjects(std::vector<engine::Ref<ObstacleGeneral>>& objects, float deltaTime, float offset,
                                    engine::Vector2 position, float cameraLeftX, engine::Vector2 velocity,
                                    float rightEdge) {
    // Goes backwards, so removing the current object doesn't shift the ones still to be visited.
    for (std::size_t i = objects.size(); i-- > 0;) {
        // UpdateObstacle is virtual and may remove other objects, so the index is checked again
        // against the shrunken list.
        if (i >= objects.size()) continue;
        ObstacleGeneral* object = objects[i].get();
        if (!object) {
            objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        object->UpdateObstacle(deltaTime, offset, position, cameraLeftX, velocity);
        // Tests the left edge, so the whole obstacle has passed the right side of the screen, plus
        // a margin, before it goes.
        if (object->LeftObstaclePosition().x > rightEdge + additionalDistanceForDeleting) RemoveObstacle(object);
    }
}

float ObstacleManager::JumpingKillerWhaleX(Level& level, float slotX) const {
    const std::vector<engine::Vector3>* forecast = level.FlyingCharacterPositions();
    if (!forecast) return slotX;
    // Searches from the landing backwards for the last point still high enough. Were the limit 5,
    // heights of 2, 9, 12, 8 and 1 would give the point at 8, on the way down. The parallax offset
    // is then taken out to get the place to lay at. Without such a point the slot stays as it was.
    for (std::size_t i = forecast->size(); i-- > 0;) {
        const engine::Vector3& point = (*forecast)[i];
        if (point.y >= KILLER_WHALE_Y_OFFSET) return point.x - level.GetXOffsetForParallax(point.x);
    }
    return slotX;
}

// Keeps tutorial obstacles in the order they were laid. The first list stops at the number needed,
// and DetectAbilityTutorial reads it by the number of hits. The second starts filling once the
// tutorial is finished and is consumed from the front.
void ObstacleManager::CollectForAbilityTutorial(ObstacleType type, ObstacleGeneral* obstacle) {
    TutorialManager* tutorials = Tutorials();
    if (!tutorials) return;
    if (tutorials->IsRumblehornAbilityTutorialActive() &&
        neededForRumblehornTutorialObstacles.size() < neededRumblehornAbilityTutorialObstaclesType.size() &&
        Contains(neededRumblehornAbilityTutorialObstaclesType, type)) {
        neededForRumblehornTutorialObstacles.emplace_back(obstacle);
    }
    if (tutorials->IsRumblehornAbilityTutorialFinished() && Contains(abilityTutorialCheatedObstaclesTypes, type)) {
        abilityTutorialCheatedObstacles.emplace_back(obstacle);
    }
}

void ObstacleManager::FillObstacles(Level& level, float cameraLeftX) {
    int draws = 0;
    while (static_cast<int>(existedObstacles.size()) < OBSTACLES_GENERATING_BUFFER_SIZE) {
        // A kind without a template uses up a draw but adds no object, so the loop could run
        // forever without this limit.
        if (++draws > MAX_GENERATION_DRAWS_PER_FRAME) {
            if (!isDrawBoundReported) {
                isDrawBoundReported = true;
                CustomDebug::LogWarning("Obstacle tables offer no kind with a template, slots stay empty this frame");
            }
            return;
        }
        // A failed attempt doesn't move the slot on: the next one draws a new gap from the same
        // last obstacle.
        const float x = existedObstacles.empty() ? 0.0f : existedObstacles.back()->LeftObstaclePositionQuorrintMode().x;
        // Has to be set before the draw, because WeightedPick measures the spacing of each kind
        // from this slot.
        currentGeneratedObstacleXPosition = x;
        const ObstacleType kind = GenerateObstacle(level.DistanceWithStartMultiplier());
        ObstacleGeneral* obstacle = PopObstacle(kind);
        if (!obstacle) continue;
        CollectForAbilityTutorial(kind, obstacle);
        // Keeps the right edge off screen and no further right than the slot, so the gap ends at
        // the new obstacle's edge and not its centre. With the camera edge at -50, a slot at -120
        // and a right offset of 4, Init places the obstacle at -124.
        const float rightBound = std::min(cameraLeftX, x);
        const float placeX = kind == ObstacleType::JumpingKillerWhale ? JumpingKillerWhaleX(level, x) : x;
        obstacle->Init({placeX, 0.0f, 0.0f}, rightBound);
        if (ObstacleDistanceGenerationInfo* info = DistanceInfo(kind)) {
            // Reads the position back, because Init may have shifted the obstacle to respect the
            // bound.
            const float p = obstacle->transform()->position().x;
            info->lastWorldGenerationPosition = {p - level.GetXOffsetForMeetWithObject(p), 0.0f, 0.0f};
        }
        // Must follow Init, since the shift uses the obstacle's final position and its half width.
        for (DeadCharacter* dead : level.deadFlyingCharacters) obstacle->RecalculateDeadFlyingCharacterPosition(dead);
        existedObstacles.emplace_back(obstacle);
    }
}

void ObstacleManager::TrySpawnObstacles(Level& level, float cameraLeftX, float landingX) {
    const float g = landingX - level.GetXOffsetForParallax(landingX);
    const float last = existedObstacles.empty() ? 0.0f : existedObstacles.back()->LeftObstaclePosition().x;
    // The landing must lie beyond the last one used, off screen, and at or beyond the last
    // obstacle's left edge. The first condition keeps one landing from getting an obstacle on each
    // frame.
    if (!(g < lastFlyingCharacterGroundCollideXPosition && g <= cameraLeftX && g <= last)) return;
    // Only the tutorial's own sequence is laid under the landings: drawn
    // kinds at every landing would keep the penguin bouncing without end.
    if (preGeneratedObstacles.empty()) return;
    const ObstacleType kind = GenerateObstacle(level.DistanceWithStartMultiplier());
    ObstacleGeneral* obstacle = PopObstacle(kind);
    if (!obstacle) return;
    const float rightBound = std::min(cameraLeftX, last);
    const float placeX = kind == ObstacleType::JumpingKillerWhale ? JumpingKillerWhaleX(level, g) : g;
    obstacle->Init({placeX, 0.0f, 0.0f}, rightBound);
    existedObstacles.emplace_back(obstacle);
    // Marks the landing as used only once an obstacle stands there. If the kind had no template,
    // the next queued kind can still try the same landing.
    lastFlyingCharacterGroundCollideXPosition = g;
}

void ObstacleManager::DetectAbilityTutorial(Level& level) {
    TutorialManager* tutorials = Tutorials();
    FlyingCharacter* penguin = level.currentFlyingCharacter;
    if (!tutorials || !penguin) return;
    const int needed = static_cast<int>(neededRumblehornAbilityTutorialObstaclesType.size());
    if (canDetectFlyingCharacterPositionWithRumblehornAbility && tutorials->IsRumblehornAbilityTutorialActive() &&
        rumblehornTutorialObstacleCount < needed) {
        // The number of hits so far is the index of the obstacle to watch; one not laid yet simply
        // gives no hint.
        const auto index = static_cast<std::size_t>(rumblehornTutorialObstacleCount);
        ObstacleGeneral* obstacle = index < neededForRumblehornTutorialObstacles.size()
                                        ? neededForRumblehornTutorialObstacles[index].get()
                                        : nullptr;
        if (obstacle && penguin->IsFlyingCharacterWithRumblehornAbilityHitObstacle(*obstacle)) {
            tutorials->ShowAnimationPopupByType(TutorialTypeOf(obstacle->GetObstacleType()));
            tutorials->StartRumblehornAbilityMiniHelp();
            // Shows the hint once per obstacle; FlyingCharacter_OnCollide turns detection on again
            // after the hit.
            canDetectFlyingCharacterPositionWithRumblehornAbility = false;
        }
    }
    if (tutorials->IsRumblehornAbilityTutorialFinished() && !abilityTutorialCheatedObstacles.empty()) {
        ObstacleGeneral* obstacle = abilityTutorialCheatedObstacles.front().get();
        // Smaller x is further along, so the penguin has passed this obstacle, or the object is
        // gone. It leaves the queue without a hint and the next one is looked at on a later frame.
        if (!obstacle || penguin->CachedTransform()->position().x < obstacle->transform()->position().x) {
            abilityTutorialCheatedObstacles.erase(abilityTutorialCheatedObstacles.begin());
        } else if (penguin->IsFlyingCharacterWithRumblehornAbilityHitObstacle(*obstacle)) {
            const TutorialType type = TutorialTypeOf(obstacle->GetObstacleType());
            if (tutorials->IsTutorialAniamtionAvailable(type)) {
                tutorials->ShowAnimationPopupByType(type);
                tutorials->StartRumblehornAbilityMiniHelp();
                // Lets Level_OnAbilityStartActive know that it has this help to stop.
                isRumblehornMiniHelpActive = true;
            }
            // The entry is used up whether or not its popup was available, so it can't block those
            // behind it.
            abilityTutorialCheatedObstacles.erase(abilityTutorialCheatedObstacles.begin());
        }
    }
}

// [SECTION] Money

void ObstacleManager::DrawMoneyGap() {
    // The gap is kept in a field so that TrySpawnMoney tests the same value on each frame until a
    // new one is drawn.
    currentDistanceBetweenMoney = engine::Random::Range(minDistanceBetweenMoney, maxDistanceBetweenMoney);
}

void ObstacleManager::DrawNextMoneyKind() {
    nextGenerationMoneyCollidableType =
        engine::Random::value() < coinsGenerationChance ? CollidableType::Coin : CollidableType::Gem;
}

// A higher multiplier packs path gems closer: a distance of 100 at a multiplier of 4 gives 25. For
// a multiplier of 0 or one that isn't finite it returns false and leaves spacing untouched, so
// callers must check the result.
bool ObstacleManager::CheatedGemSpacing(const Level& level, float& spacing) {
    const float s = level.currentScoreMultiplier;
    if (s == 0.0f || !std::isfinite(s)) {
        if (!isZeroScoreMultiplierReported) {
            isZeroScoreMultiplierReported = true;
            CustomDebug::LogError("Score multiplier of 0: no path gems this run");
        }
        return false;
    }
    spacing = distanceBetweenCheatedGems / s;
    return true;
}

void ObstacleManager::TrySpawnMoney(float cameraLeftX, Level& level) {
    const float last = existedMoney.empty() ? cameraLeftX : existedMoney.back()->LeftObstaclePosition().x;
    float spacing = 0.0f;
    // The next path gem may lie at most one maximum gap beyond the last money. With money ending
    // at -200, the last path gem at -230 and a spacing of 20, the next is due at -250 and the
    // difference is 50, which passes for a maximum of 60.
    if (CheatedGemSpacing(level, spacing) && last - (lastCheatedGemXPosition - spacing) <= maxDistanceBetweenMoney &&
        level.CurrentFlyingCharacterPosition().y >= minGemsYPosition) {
        // A path gem goes only among money already laid: when none could be
        // laid, the ordinary slot is tried in the same frame, or a high flight
        // would lay no money at all.
        if (GenerateCheatedGem(level, cameraLeftX)) return;
    }
    // The ordinary slot must still be off screen to the left, and the number of laid pieces below
    // the limit.
    if (last - currentDistanceBetweenMoney < cameraLeftX && static_cast<int>(existedMoney.size()) < MAX_MONEY_COUNT) {
        // A run's first money is coins: a flight that met only gems paid nothing on the way.
        if (nextGenerationMoneyCollidableType == CollidableType::Gem && laidCoinsCount > 0) {
            SpawnGem(last, cameraLeftX, level);
        } else {
            SpawnCoin(last - currentDistanceBetweenMoney, std::min(last, cameraLeftX), level);
        }
    }
}

void ObstacleManager::SpawnCoin(float x, float rightBound, Level& level) {
    const std::vector<engine::Vector3>* forecast = level.FlyingCharacterPositions();
    if (!forecast || forecast->empty()) return;
    CacheTemplates();
    bool hasTemplate = false;
    for (const auto& entry : templatesByType) hasTemplate = hasTemplate || entry.first == ObstacleType::Coin;
    if (!hasTemplate) return;
    const engine::Vector3* point = nullptr;
    // Points follow the flight towards smaller x, so the first one past the slot gives the height
    // there. For a slot at -95, points at -80, -90 and -100 give the one at -100.
    for (const engine::Vector3& p : *forecast) {
        if (p.x < x) {
            point = &p;
            break;
        }
    }
    // A slot past this arc's landing lies where no flight goes yet: it waits
    // for the next arc's forecast, after the bounce.
    if (!point) return;
    float y = point->y;
    // A height outside the range is replaced by a random one and not clamped, so coins under a
    // high arc don't line up along the limit.
    if (y < minCoinsYPosition || y > maxCoinsYPosition) y = engine::Random::Range(minCoinsYPosition, maxCoinsYPosition);
    ObstacleGeneral* coin = PopObstacle(ObstacleType::Coin);
    if (!coin) return;
    coin->Init({x, y, 0.0f}, rightBound);
    existedMoney.emplace_back(coin);
    ++laidCoinsCount;
    // One coin obstacle can hold several coins, so obstacles and pieces are counted separately.
    if (auto* group = dynamic_cast<CoinObstacle*>(coin)) {
        laidCoinPiecesCount += static_cast<int>(group->coinsAnimations.size());
    }
    // Gap and next kind are drawn only after a coin was laid. The early returns above keep both,
    // and the same slot is tried again on the next frame.
    DrawMoneyGap();
    DrawNextMoneyKind();
}

void ObstacleManager::SpawnGem(float last, float cameraLeftX, Level& level) {
    const std::vector<engine::Vector3>* forecast = level.FlyingCharacterPositions();
    if (!forecast) return;
    const engine::Vector3* point = nullptr;
    float placeX = 0.0f;
    for (const engine::Vector3& p : *forecast) {
        const float shifted = p.x - level.GetXOffsetForParallax(p.x);
        // Takes the first forecast point that is off screen and at least one gap beyond the last
        // money. The place has the parallax offset taken out, while the height comes from the
        // point itself.
        if (shifted < cameraLeftX && last - shifted >= currentDistanceBetweenMoney) {
            point = &p;
            placeX = shifted;
            break;
        }
    }
    // With no money laid, the end of the forecast serves even if it fails the test above; the
    // right bound passed to Init then keeps the gem off screen.
    if (!point && existedMoney.empty() && !forecast->empty()) {
        point = &forecast->back();
        placeX = point->x - level.GetXOffsetForParallax(point->x);
    }
    if (!point) return;
    if (ObstacleGeneral* gem = PopObstacle(ObstacleType::Gem)) {
        float y = point->y;
        if (y < minGemsYPosition || y > maxGemsYPosition) y = engine::Random::Range(minGemsYPosition, maxGemsYPosition);
        const float rightBound = std::min(last, cameraLeftX);
        if (engine::Random::value() < gemsGenerationOnTrajectoryLineChance) {
            gem->Init({placeX, y, 0.0f}, rightBound);
            existedMoney.emplace_back(gem);
            ++laidGemsCount;
        } else {
            // The offset is added after the range check, so a gem beside the line may leave the
            // allowed heights. A height of 10 with an offset of 3 gives 13 or 7.
            y += engine::Random::value() < gemsGenerationUpperTrajectoryLineChance ? trajectoryLineOffset
                                                                                   : -trajectoryLineOffset;
            gem->Init({placeX, y, 0.0f}, rightBound);
            existedMoney.emplace_back(gem);
            ++laidGemsCount;
            // Only a gem beside the line draws a new gap; one on the line leaves the current gap
            // for the next piece.
            DrawMoneyGap();
        }
    }
    // Runs even when no gem could be taken from the pool, so a missing gem template doesn't keep
    // coins from getting their turn.
    DrawNextMoneyKind();
}

bool ObstacleManager::GenerateCheatedGem(Level& level, float cameraLeftX) {
    float spacing = 0.0f;
    if (!CheatedGemSpacing(level, spacing)) return false;
    const float next = lastCheatedGemXPosition - spacing;
    const std::vector<engine::Vector3>* forecast = level.FlyingCharacterPositions();
    if (!forecast) return false;
    CameraController* camera = CameraController::InstanceIfExist();
    const float top = (camera ? camera->transform()->position().y : 0.0f) + CameraController::ScreenSizeInWorld().y;
    const engine::Vector3* point = nullptr;
    float placeX = 0.0f;
    for (const engine::Vector3& p : *forecast) {
        const float shifted = p.x - level.GetXOffsetForParallax(p.x);
        // The screen test uses the shifted place, but the spacing is measured in unshifted
        // forecast positions, which is also what is saved after laying. With the last gem at -100
        // and a spacing of 20, a point at -110 is skipped and one at -125 is taken.
        if (shifted < cameraLeftX && next > p.x && p.y <= top && p.y >= minGemsYPosition) {
            point = &p;
            placeX = shifted;
            break;
        }
    }
    if (!point) return false;
    ObstacleGeneral* gem = PopObstacle(ObstacleType::Gem);
    if (!gem) return false;
    // The gem is placed before the checks because its edges are read from its transform. It isn't
    // listed yet, so each way out below must either insert it or return it.
    gem->Init({placeX, point->y, 0.0f}, 0.0f);
    const float gemX = gem->transform()->position().x;
    const float gemLeft = gem->LeftObstaclePosition().x;
    const float gemRight = gem->RightObstaclePosition().x;
    // Goes from the front, the rightmost money, to the left. The first piece that overlaps the gem
    // or lies left of it settles the outcome.
    for (std::size_t k = 0; k < existedMoney.size(); ++k) {
        ObstacleGeneral* money = existedMoney[k].get();
        if (!money) continue;
        const float mx = money->transform()->position().x;
        const bool overlaps = (mx >= gemX && money->LeftObstaclePosition().x < gemRight) ||
                              (mx <= gemX && money->RightObstaclePosition().x > gemLeft);
        if (overlaps) {
            // Money wholly off screen gives up its place to the gem, which takes the same index.
            // The number of pieces stays the same, so the limit needs no test here. Money that may
            // be in view stays, and the gem goes back.
            if (money->RightObstaclePosition().x < cameraLeftX) {
                RemoveObstacle(money);
                existedMoney.insert(existedMoney.begin() + static_cast<std::ptrdiff_t>(k),
                                    engine::Ref<ObstacleGeneral>(gem));
                ++laidGemsCount;
                lastCheatedGemXPosition = point->x;
                return true;
            }
            ReturnObstacle(gem);
            return false;
        }
        if (mx <= gemX) {
            // The limit of five holds for path gems too: one that would make a sixth is dropped.
            if (static_cast<int>(existedMoney.size()) >= MAX_MONEY_COUNT) {
                ReturnObstacle(gem);
                return false;
            }
            // Inserting ahead of the first piece to the left keeps the list ordered from right to
            // left, and its back stays the anchor for the next slot.
            existedMoney.insert(existedMoney.begin() + static_cast<std::ptrdiff_t>(k),
                                engine::Ref<ObstacleGeneral>(gem));
            ++laidGemsCount;
            // The mark moves only when a gem was laid, so a failed attempt is repeated from the
            // same place.
            lastCheatedGemXPosition = point->x;
            return true;
        }
    }
    ReturnObstacle(gem);
    return false;
}

// [SECTION] Pools

void ObstacleManager::CacheTemplates() {
    ContentManager* content = ContentManager::InstanceIfExist();
    const std::vector<engine::TemplateRef>* source = content ? &content->ObstaclesTemplates() : nullptr;
    const std::size_t count = source ? source->size() : 0;
    // Rebuilds only when the list's address or its length changes. A list with exchanged entries
    // but the same length would go unnoticed, which is why InitObstacles clears the cached
    // pointer.
    if (source == cachedTemplatesSource && count == cachedTemplatesCount) return;
    cachedTemplatesSource = source;
    cachedTemplatesCount = count;
    templatesByType.clear();
    if (!source) return;
    for (const engine::TemplateRef& ref : *source) {
        // An entry that gives no template is left out and stays out until the next rebuild.
        if (engine::Template* loaded = ref.Get())
            templatesByType.emplace_back(ContentManager::ObstacleTypeOf(ref), loaded);
    }
}

// Gives a pooled object of the kind, or null when there is no template or no usable copy. The
// caller has to Init it and put it in one of the lists, or hand it back through ReturnObstacle.
ObstacleGeneral* ObstacleManager::PopObstacle(ObstacleType type) {
    CacheTemplates();
    // One of the kind's templates at random, as the content registry picks
    // them, without building a list per pick.
    int count = 0;
    for (const auto& entry : templatesByType) count += entry.first == type ? 1 : 0;
    if (count == 0) return nullptr;
    int pick = engine::Random::Range(0, count);
    engine::Template* chosen = nullptr;
    for (const auto& entry : templatesByType) {
        if (entry.first != type) continue;
        // Counts down over matching entries only: a pick of 1 passes the first match and stops at
        // the second.
        if (pick-- == 0) {
            chosen = entry.second;
            break;
        }
    }
    engine::GameObject* copy = chosen ? ObjectPoolHelper::Clone(chosen, true) : nullptr;
    if (!copy) return nullptr;
    copy->transform()->SetParent(transform(), false);
    ObstacleGeneral* obstacle = copy->GetComponent<ObstacleGeneral>();
    // A copy without the component can't be used, so it goes straight back to the pool and the
    // caller gets null.
    if (!obstacle) ObjectPoolHelper::ReturnToPool(copy);
    return obstacle;
}

// Meant for objects in neither list, such as a gem that found no place. It doesn't accept null,
// and PreRemove has to run before the pool takes the object.
void ObstacleManager::ReturnObstacle(ObstacleGeneral* obstacle) {
    obstacle->PreRemove();
    ObjectPoolHelper::ReturnToPool(obstacle->gameObject());
}

void ObstacleManager::RemoveObstacle(ObstacleGeneral* obstacle) {
    if (!obstacle) return;
    auto in = [obstacle](std::vector<engine::Ref<ObstacleGeneral>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [obstacle](const auto& r) { return r.get() == obstacle; });
        if (it == list.end()) return false;
        list.erase(it);
        return true;
    };
    // Only an object found in a list is returned, so a second call for the same one does nothing
    // and can't put it in the pool twice.
    if (!in(existedObstacles) && !in(existedMoney)) return;
    ReturnObstacle(obstacle);
}
