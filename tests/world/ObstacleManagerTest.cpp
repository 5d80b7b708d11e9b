/*
 * Tests how the obstacle manager picks the next kind and keeps its slots filled ahead of the
 * penguin. A test writes tables, chances and chest rules into the manager, calls Init, pushes
 * exact random draws, and then reads the kind that GenerateObstacle returns or the obstacles that
 * UpdateObstacleManager places. In an ordinary pick the first draw chooses between the positive
 * and the negative table and the second chooses a row by weight. Match counts, stored preferences
 * and static events for bounces, backgrounds and suspends feed the rules that allow chests, rows
 * and assisted generation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CourseTestSupport.h"
#include "flight/GameManager.h"
#include "framework/CustomPrefs.h"
#include "platform/camera/Screen.h"
#include "platform/core/Transform.h"
#include "platform/time/TimeSpan.h"
#include "progression/GamePrefs.h"
#include "world/BackgroundManager.h"

using namespace engine;

namespace coursetest {
namespace {

using Row = ObstacleManager::ObstacleGenerationSettings;
using O = ObstacleType;

// Adds a scripted random source and short setters to the course tests. The setters only write
// fields; the tables in use are built from them during Init, so a test fills its tables before
// that call.
class ObstacleManagerTest : public CourseTest {
protected:
    void SetUp() override {
        CourseTest::SetUp();
        random.Install();
    }
    // Tables of one kind each unless a test sets its own; the chest stays
    // away unless a test brings it.
    void Init() {
        manager->InitObstacles();
        // Clearing comes last, so a test starts with just the draws it pushes itself. Draws pushed
        // before Init would be lost.
        random.Clear();
    }
    void Table(std::vector<Row> positive, std::vector<Row> negative) {
        manager->positiveRandomObstaclesGenerationSettingsQuorrintMode = std::move(positive);
        manager->negativeRandomObstaclesGenerationSettingsQuorrintMode = std::move(negative);
    }
    // With the same value at both ends the chance stays put between them, and a test can hold a
    // draw against one number.
    void Chance(float chance) {
        manager->startPositiveQuorrintRandomChance = chance;
        manager->finishPositiveQuorrintRandomChance = chance;
    }
    std::vector<ObstacleType> Kinds() const {
        std::vector<ObstacleType> kinds;
        for (const auto& o : manager->ExistedObstacles()) kinds.push_back(o->GetObstacleType());
        return kinds;
    }
    // A chest needs at least this many matches, and the tests that call this stay below ten.
    void NoChest() { manager->minMatchesForChest = 1000; }

    ScriptedRandom random;
};

// The first draw is compared with the chance of 0.25: 0.25 itself still gives the positive kind,
// 0.2501 the negative one. The second draw picks the row and can't change the answer, as each
// table has just one.
TEST_F(ObstacleManagerTest, PositiveChanceIsInclusiveAtItsValue) {
    Table({{O::Seal, 1}}, {{O::Stone, 1}});
    Chance(0.25f);
    NoChest();
    Init();
    const struct {
        double draw;
        ObstacleType kind;
    } cases[] = {{0.25, O::Seal}, {0.2501, O::Stone}, {0.0, O::Seal}, {1.0, O::Stone}};
    for (const auto& c : cases) {
        random.Push({c.draw, 0.5});
        EXPECT_EQ(manager->GenerateObstacle(0), c.kind) << c.draw;
    }
}

// A chance of 0 sends the draw of 0.9 to the negative table, where a placeholder row is picked.
// FakeEmpty3 then fills three slots and FakeEmpty2 two, with the slots still owed kept in the
// pre-generated list, while FakePositive leads on to the positive table.
TEST_F(ObstacleManagerTest, NegativeDrawsOfPlaceholders) {
    NoChest();
    Chance(0);
    Table({{O::Seal, 1}}, {{O::FakeEmpty3, 1}});
    Init();
    random.Push({0.9, 0.5});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(manager->GenerateObstacle(0), O::FakeEmpty3) << i;
    EXPECT_EQ(random.Left(), 0u);  // the three slots took one draw

    Table({{O::Seal, 1}}, {{O::FakePositive, 1}});
    Init();
    // The third value is for the row of the positive table, which is picked after FakePositive has
    // come up.
    random.Push({0.9, 0.5, 0.5});
    EXPECT_EQ(manager->GenerateObstacle(0), O::Seal);

    Table({{O::Seal, 1}}, {{O::FakeEmpty2, 1}, {O::Stone, 1}});
    Init();
    // The weights add up to 2, so 0.1 gives 0.2, which lies within the first row's weight of 1.
    // One FakeEmpty2 is returned and the other waits for the next slot.
    random.Push({0.9, 0.1});
    EXPECT_EQ(manager->GenerateObstacle(0), O::FakeEmpty2);
    EXPECT_EQ(manager->PreGeneratedObstacles(), std::vector<ObstacleType>{O::FakeEmpty2});
}

// The bounds for the bounces are equal, so the chest is due after exactly two. The pushed draws
// all lie above the chance of 0 and each table has one row, so draws left over from one pick can't
// change the next.
TEST_F(ObstacleManagerTest, OneChestPerRunWhenDue) {
    Chance(0);
    Table({{O::Seal, 1}}, {{O::FakePositive, 1}});
    manager->minBounceForChestCreate = 2;
    manager->maxBounceForChestCreate = 2;
    Init();
    ASSERT_TRUE(manager->IsChestAvailable());
    random.Push({0.9, 0.5, 0.9, 0.5, 0.9, 0.5});
    EXPECT_EQ(manager->GenerateObstacle(0), O::Seal);  // two bounces are needed first
    FlyingCharacter::OnCollide().Invoke(CollidableType::Seal, CollisionReactionType::Add);
    FlyingCharacter::OnCollide().Invoke(CollidableType::Seal, CollisionReactionType::Reset);  // not a bounce
    // This one does count: with the Add above it makes the two bounces.
    FlyingCharacter::OnCollide().Invoke(CollidableType::Seal, CollisionReactionType::Nothing);
    random.Push({0.9, 0.5});
    EXPECT_EQ(manager->GenerateObstacle(0), O::Chest);
    // The chest is recorded under the current match number, 0 here. The default of -1 would show
    // that nothing had been stored.
    EXPECT_EQ(CustomPrefs::GetInt(GamePrefs::LAST_MATCH_NUMBER_WITH_GENERATED_CHEST, -1), 0);
    // These bounces would be enough for another chest, but the run has already had its one.
    for (int i = 0; i < 4; ++i) FlyingCharacter::OnCollide().Invoke(CollidableType::Seal, CollisionReactionType::Add);
    random.Push({0.9, 0.5, 0.5});
    EXPECT_EQ(manager->GenerateObstacle(0), O::Seal);
}

// Being past the interval isn't enough: with an interval of 10, match 10 after a chest in match 0
// gets one and match 15 doesn't. With an interval of 0 the chest is allowed at the stored match
// number itself and not one match later. A stored number above the current count, 7 against 3,
// gives none, and neither does a count below the minimum, 5 against 6.
TEST_F(ObstacleManagerTest, ChestRhythmInMatches) {
    const struct {
        int matches, lastChest, interval, minMatches;
        bool available;
    } cases[] = {{10, 0, 10, 0, true}, {15, 0, 10, 0, false}, {20, 10, 10, 0, true}, {5, 5, 10, 6, false},
                 {3, 7, 10, 0, false}, {3, 3, 0, 0, true},    {4, 3, 0, 0, false}};
    for (const auto& c : cases) {
        statistics->SetMatchesCount(c.matches);
        CustomPrefs::SetInt(GamePrefs::LAST_MATCH_NUMBER_WITH_GENERATED_CHEST, c.lastChest);
        manager->countGamesBetweenChestsWithSubscription = c.interval;
        manager->minMatchesForChest = c.minMatches;
        // The answer is worked out from the numbers set above, so this call has to follow them.
        manager->RecalculateChestAvailability();
        EXPECT_EQ(manager->IsChestAvailable(), c.available) << c.matches << " " << c.lastChest << " " << c.interval;
    }
}

// The weights 2 and 3 add up to 5. A draw of 0.4 gives r = 2, which still belongs to Seal because
// a row's upper end is included; 0.40002 gives 2.0001 and falls to Stone. A draw of 1.0 gives r =
// 5, the end of the last row, and must not run past it.
TEST_F(ObstacleManagerTest, WeightedPickWalksTheKeptRowsInOrder) {
    NoChest();
    Chance(1);
    Table({{O::Seal, 2}, {O::Stone, 3}}, {{O::Stone, 1}});
    Init();
    const struct {
        double draw;  // r = draw x 5
        ObstacleType kind;
    } cases[] = {{0.4, O::Seal}, {0.40002, O::Stone}, {0.0, O::Seal}, {1.0, O::Stone}};
    for (const auto& c : cases) {
        random.Push({0.0, c.draw});
        EXPECT_EQ(manager->GenerateObstacle(0), c.kind) << c.draw;
    }
}

// A row takes part in the draw only if its background mask, its matches and its distance all fit.
// In Tundra at match 0 not one row passes, so the result is None, and at match 2 Stone comes in.
TEST_F(ObstacleManagerTest, RowFiltersByDistanceMatchesAndBackground) {
    NoChest();
    Chance(1);
    const auto mask = static_cast<BackgroundType>(static_cast<int>(BackgroundType::StartLocation) |
                                                  static_cast<int>(BackgroundType::SnowArcticLocation));
    // After the kind, a row holds its weight, the matches needed, the distance needed and the
    // backgrounds it may appear on.
    Table({{O::Seal, 1, 0, 0, mask},
           {O::Stone, 1, 2, 0, BackgroundType::TundraLocation},
           {O::WalrusCarl, 1, 0, 500, mask}},
          {{O::Stone, 1}});
    Init();
    const struct {
        BackgroundType background;  // StartLocation here stands for none reported yet
        float distance;
        int matches;
        // A draw of 1.0 takes the last row that passed, so the answer shows whether a later row
        // was kept: WalrusCarl at a distance of 500, Seal at 499.
        double draw;
        ObstacleType kind;
    } cases[] = {
        {BackgroundType::StartLocation, 0, 0, 1.0, O::Seal},  // distance and matches keep the others out
        {BackgroundType::SnowArcticLocation, 500, 0, 1.0, O::WalrusCarl},
        {BackgroundType::SnowArcticLocation, 499, 0, 1.0, O::Seal},
        {BackgroundType::TundraLocation, 500, 0, 1.0, O::None},
        {BackgroundType::TundraLocation, 500, 2, 1.0, O::Stone},
    };
    for (const auto& c : cases) {
        if (c.background != BackgroundType::StartLocation)
            BackgroundManager::OnBackgroundChanged().Invoke(c.background);
        level->distance = c.distance;
        statistics->SetMatchesCount(c.matches);
        random.Push({0.0, c.draw});
        EXPECT_EQ(manager->GenerateObstacle(0), c.kind) << EnumToString(c.background) << " " << c.distance;
    }
}

// The slot lies at 0 and a Seal has to be more than 1000 units from the last one: 1000.1 passes,
// exactly 1000 on either side doesn't. With its only row filtered out the positive table gives
// None; the pick doesn't fall back to Stone in the negative table.
TEST_F(ObstacleManagerTest, SpacingExactlyAtTheMinimumFiltersTheRowOut) {
    NoChest();
    Chance(1);
    Table({{O::Seal, 1}}, {{O::Stone, 1}});
    Init();
    const struct {
        float lastSealX;
        ObstacleType kind;
    } cases[] = {{1000, O::None}, {-1000, O::None}, {1000.1f, O::Seal}, {-999.9f, O::None}};
    for (const auto& c : cases) {
        // Replaced as a whole, so each case sees a single earlier Seal and nothing recorded by the
        // case before.
        manager->obstaclesDistanceGenerationInfo = {{O::Seal, 1000, {c.lastSealX, 0, 0}}};
        random.Push({0.0, 0.5});
        EXPECT_EQ(manager->GenerateObstacle(0), c.kind) << c.lastSealX;
    }
}

// Follows the slots through filling, the removal of a passed obstacle, refilling and a reset. Both
// tables hold only Stone, so the positions don't depend on draws and none are scripted.
TEST_F(ObstacleManagerTest, FiveSlotsEachAGapAheadAndNeverBehindTheCamera) {
    NoChest();
    Chance(1);
    Table({{O::Stone, 1}}, {{O::Stone, 1}});
    Init();
    manager->SetGenerationObstaclesAvailability(true);
    manager->UpdateObstacleManager(0.016f, 0, level, {}, -1500);
    // Stones: offsets 50 / 50, gap exactly 1000. The first slot is 0, pulled
    // left of the camera's edge: right edge on -1500; each next right edge
    // lies on its slot, a gap beyond the one before.
    const std::vector<float> expected = {-1550, -2600, -3650, -4700, -5750};
    ASSERT_EQ(manager->ExistedObstacles().size(), 5u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(manager->ExistedObstacles()[i]->transform()->position().x, expected[i]) << i;
    }
    // The nearest one falls behind the screen's right edge plus the margin:
    // it is removed and a new slot opens a gap beyond the farthest.
    ObstacleGeneral* passed = manager->ExistedObstacles().front().get();
    passed->transform()->SetPosition({static_cast<float>(Screen::width()) + 1051, 0, 0});
    manager->UpdateObstacleManager(0.016f, 0, level, {}, -1500);
    EXPECT_EQ(manager->ExistedObstacles().size(), 4u);  // slots are filled before objects move and leave
    EXPECT_FALSE(passed->gameObject()->activeSelf());   // back in its pool
    manager->UpdateObstacleManager(0.016f, 0, level, {}, -1500);
    ASSERT_EQ(manager->ExistedObstacles().size(), 5u);
    EXPECT_FLOAT_EQ(manager->ExistedObstacles().front()->transform()->position().x, -2600);
    // This is -5750 - 1050: the new slot is measured from the farthest obstacle and not from the
    // place that became free.
    EXPECT_FLOAT_EQ(manager->ExistedObstacles().back()->transform()->position().x, -6800);
    manager->ResetGeneration();
    EXPECT_TRUE(manager->ExistedObstacles().empty());
    EXPECT_FALSE(manager->IsGenerationObstaclesAvailable());
}

// Of the two lists only the first is used in this match, so the chest of the second must not turn
// up. It fills two of the five slots and the tables fill the other three.
TEST_F(ObstacleManagerTest, FirstMatchesPlaceTheirScriptedListFirst) {
    NoChest();
    Chance(1);
    Table({{O::Stone, 1}}, {{O::Stone, 1}});
    manager->firstMatchesGenerationSettings = {{{O::Seal, O::WalrusCarl}}, {{O::Chest}}};
    Init();
    manager->SetGenerationObstaclesAvailability(true);
    manager->UpdateObstacleManager(0.016f, 0, level, {}, 0);
    EXPECT_EQ(Kinds(), (std::vector<ObstacleType>{O::Seal, O::WalrusCarl, O::Stone, O::Stone, O::Stone}));
}

// A row with weight 0 is dropped, so there is nothing to draw from on either side. Init logs this
// and puts a FakeEmpty1 row into the positive table in place of the missing ones.
TEST_F(ObstacleManagerTest, EmptyTablesFallBackToThePlaceholderAndNeverHoldTheFrame) {
    NoChest();
    Table({{O::Seal, 0}}, {});
    Init();
    EXPECT_TRUE(log->Contains(LogType::Log, "List with obstacles is empty!"));
    ASSERT_EQ(manager->CurrentPositiveTable().size(), 1u);
    EXPECT_EQ(manager->CurrentPositiveTable()[0].type, O::FakeEmpty1);
    manager->SetGenerationObstaclesAvailability(true);
    manager->UpdateObstacleManager(0.016f, 0, level, {}, 0);
    EXPECT_EQ(Kinds(), std::vector<ObstacleType>(5, O::FakeEmpty1));

    // Once a background is reported the placeholder row passes no more:
    // every draw is None, and the frame ends after a bounded number of draws.
    manager->ResetGeneration();
    BackgroundManager::OnBackgroundChanged().Invoke(BackgroundType::SnowArcticLocation);
    manager->SetGenerationObstaclesAvailability(true);
    manager->UpdateObstacleManager(0.016f, 0, level, {}, 0);
    // A second update searches in vain again, yet the warning is expected just once for both.
    manager->UpdateObstacleManager(0.016f, 0, level, {}, 0);
    EXPECT_TRUE(manager->ExistedObstacles().empty());
    const auto warnings = log->messages(LogType::Warning);
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& m) { return m.find("slots stay empty") != std::string::npos; }),
              1);
}

// Assisted generation is first offered in match 1. Switching generation on makes it active and
// stores the match number, and the next offer comes eight matches later, at 1 + 8 = 9.
// ResetGeneration ends the active state but not the wait.
TEST_F(ObstacleManagerTest, AssistedGenerationRhythmAbsenceAndPurchases) {
    NoChest();
    Table({{O::Stone, 1}}, {{O::Stone, 1}});
    Init();
    // Defaults: lasting 1, between 8, from match 1, stored key missing.
    EXPECT_FALSE(manager->IsCheatedGenerationAvailable());
    statistics->SetMatchesCount(1);
    EXPECT_TRUE(manager->IsCheatedGenerationAvailable());
    manager->SetGenerationObstaclesAvailability(true);
    EXPECT_TRUE(manager->IsCheatedGenerationActive());
    EXPECT_EQ(CustomPrefs::GetInt(GamePrefs::LAST_MATCH_NUMBER_WITH_CHEATED_GENERATION, -1), 1);
    manager->ResetGeneration();
    EXPECT_FALSE(manager->IsCheatedGenerationActive());
    for (int matches = 2; matches <= 9; ++matches) {
        statistics->SetMatchesCount(matches);
        EXPECT_EQ(manager->IsCheatedGenerationAvailable(), matches == 9) << matches;
    }
    // Uses up the offer of match 9, so that only an absence can bring it back in the checks below.
    manager->SetGenerationObstaclesAvailability(true);
    manager->ResetGeneration();

    // The first argument is true on entering the background and false on return, and the last is
    // the time away. One second short of an hour changes nothing, and exactly 3600 seconds on
    // return renews the offer.
    GameManager::OnGameSuspend().Invoke(false, false, TimeSpan::FromSeconds(3599));
    EXPECT_FALSE(manager->IsCheatedGenerationAvailable());
    GameManager::OnGameSuspend().Invoke(true, false, TimeSpan::FromSeconds(7200));  // entering the background
    EXPECT_FALSE(manager->IsCheatedGenerationAvailable());
    GameManager::OnGameSuspend().Invoke(false, false, TimeSpan::FromSeconds(3600));
    EXPECT_TRUE(manager->IsCheatedGenerationAvailable());
}

// With the ordinary chance of 0 a draw of 0.99 would give Stone. Assisted generation is active in
// match 1, so its own chance of 1 applies and the same draw gives Seal.
TEST_F(ObstacleManagerTest, AssistedOddsReplaceTheRandomOnes) {
    NoChest();
    Table({{O::Seal, 1}}, {{O::Stone, 1}});
    Chance(0);
    manager->startPositiveQuorrintCheatedChance = 1;
    manager->finishPositiveQuorrintCheatedChance = 1;
    Init();
    statistics->SetMatchesCount(1);
    manager->SetGenerationObstaclesAvailability(true);
    random.Push({0.99, 0.5});
    EXPECT_EQ(manager->GenerateObstacle(0), O::Seal);
}

}  // namespace
}  // namespace coursetest
