#include <gtest/gtest.h>

#include <vector>

#include "CourseTestSupport.h"
#include "platform/core/Transform.h"

using namespace engine;

namespace coursetest {
namespace {

using Row = ObstacleManager::ObstacleGenerationSettings;

// Coins and gems along the forecast. The obstacle slots are filled by a
// first frame without a forecast, so later frames draw only for money.
class MoneyTest : public CourseTest {
protected:
    void SetUp() override {
        CourseTest::SetUp();
        random.Install();
        manager->positiveRandomObstaclesGenerationSettingsQuorrintMode = {{ObstacleType::Stone, 1}};
        manager->negativeRandomObstaclesGenerationSettingsQuorrintMode = {{ObstacleType::Stone, 1}};
        manager->minMatchesForChest = 1000;
        manager->minDistanceBetweenMoney = 1000;
        manager->maxDistanceBetweenMoney = 1000;
        manager->minCoinsYPosition = 100;
        manager->maxCoinsYPosition = 400;
        manager->minGemsYPosition = 100;
        manager->maxGemsYPosition = 400;
        manager->coinsGenerationChance = 1;
        manager->distanceBetweenCheatedGems = 5000;
        level->currentScoreMultiplier = 10;  // path gems every 500 world units
        SetPenguin({0, 0, 0});               // below the path-gem height
        manager->InitObstacles();
        manager->SetGenerationObstaclesAvailability(true);
        Frame(-500);
        random.Clear();
        penguin->predictedCharacterPositions = {{-1000, 300, 0}, {-2000, 50, 0}, {-9000, 50, 0}};
    }
    void Frame(float cameraLeft) { manager->UpdateObstacleManager(0.016f, 0, level, {}, cameraLeft); }
    std::vector<float> MoneyX() const {
        std::vector<float> xs;
        for (const auto& m : manager->ExistedMoney()) xs.push_back(m->transform()->position().x);
        return xs;
    }
    void LayFiveCoins() {
        for (int i = 0; i < 6; ++i) Frame(-500);
        ASSERT_EQ(MoneyX(), (std::vector<float>{-1500, -2600, -3700, -4800, -5900}));
    }

    ScriptedRandom random;
};

TEST_F(MoneyTest, FirstCoinLiesAGapAheadOfTheCameraAtARandomHeightInsideTheBand) {
    random.Push({0.5});  // the forecast point there is below the band
    Frame(-500);
    ASSERT_EQ(MoneyX(), std::vector<float>{-1500});
    EXPECT_FLOAT_EQ(manager->ExistedMoney()[0]->transform()->position().y, 250);
    EXPECT_EQ(manager->ExistedMoney()[0]->GetObstacleType(), ObstacleType::Coin);
}

TEST_F(MoneyTest, ARunsFirstMoneyIsCoinsThoughGemsAreDrawn) {
    manager->coinsGenerationChance = 0;  // every draw a gem
    Frame(-500);
    // The next run starts with a gem drawn.
    manager->ResetGeneration();
    manager->InitObstacles();
    manager->SetGenerationObstaclesAvailability(true);
    ASSERT_EQ(manager->NextGenerationMoneyCollidableType(), CollidableType::Gem);
    Frame(-500);
    ASSERT_EQ(manager->ExistedMoney().size(), 1u);
    EXPECT_EQ(manager->ExistedMoney()[0]->GetObstacleType(), ObstacleType::Coin);
    EXPECT_EQ(manager->NextGenerationMoneyCollidableType(), CollidableType::Gem);
    for (int i = 0; i < 3; ++i) Frame(-500);
    ASSERT_GE(manager->ExistedMoney().size(), 2u);
    EXPECT_EQ(manager->ExistedMoney()[1]->GetObstacleType(), ObstacleType::Gem);
}

TEST_F(MoneyTest, ASlotPastTheLandingWaitsForTheNextArc) {
    penguin->predictedCharacterPositions = {{-600, 300, 0}, {-1200, 200, 0}};  // lands short of the slot
    Frame(-500);
    EXPECT_TRUE(MoneyX().empty());
    // After the bounce the forecast reaches over the slot: the coin lies on it.
    penguin->predictedCharacterPositions = {{-1000, 200, 0}, {-1400, 320, 0}, {-1600, 360, 0}, {-3000, 50, 0}};
    Frame(-500);
    ASSERT_EQ(MoneyX(), std::vector<float>{-1500});
    EXPECT_FLOAT_EQ(manager->ExistedMoney()[0]->transform()->position().y, 360);
}

TEST_F(MoneyTest, AtMostFiveMoneyObjects) {
    LayFiveCoins();
    Frame(-500);
    EXPECT_EQ(manager->ExistedMoney().size(), 5u);
}

TEST_F(MoneyTest, GemOnTheLineKeepsTheGapAndOneOffTheLineDrawsItAgain) {
    manager->coinsGenerationChance = 0;  // after the first coin, gems
    manager->gemsGenerationOnTrajectoryLineChance = 0.5f;
    manager->gemsGenerationUpperTrajectoryLineChance = 0.5f;
    manager->minDistanceBetweenMoney = 1000;
    manager->maxDistanceBetweenMoney = 2000;
    random.Push({0.5, 0.0, 0.0, 0.9});  // coin: height, template, gap 1000, next kind gem
    Frame(-500);
    ASSERT_FLOAT_EQ(manager->CurrentDistanceBetweenMoney(), 1000);
    ASSERT_EQ(manager->NextGenerationMoneyCollidableType(), CollidableType::Gem);
    // Gem: the first forecast point at least a gap beyond the coin's left edge (-1600) is -9000.
    random.Push({0.0, 0.5, 0.4, 0.9});  // template, height, on the line, next kind
    Frame(-500);
    ASSERT_EQ(manager->ExistedMoney().size(), 2u);
    EXPECT_FLOAT_EQ(manager->ExistedMoney()[1]->transform()->position().y, 250);
    EXPECT_FLOAT_EQ(manager->CurrentDistanceBetweenMoney(), 1000);
    random.Push({0.0, 0.6, 0.4, 1.0, 0.9});  // template, off the line, above, gap 2000, next kind
    penguin->predictedCharacterPositions.push_back({-11000, 300, 0});
    Frame(-500);
    ASSERT_EQ(manager->ExistedMoney().size(), 3u);
    EXPECT_FLOAT_EQ(manager->ExistedMoney()[2]->transform()->position().y, 350);
    EXPECT_FLOAT_EQ(manager->CurrentDistanceBetweenMoney(), 2000);
}

TEST_F(MoneyTest, PathGemsReplaceMoneyAheadNeverVisibleMoneyNorASixth) {
    const struct {
        const char* what;
        float forecastX, cameraLeft;
        std::vector<float> money;
        float lastPathGemX;
    } cases[] = {
        {"replaces a coin still ahead", -1550, -500, {-1550, -2600, -3700, -4800, -5900}, -1550},
        {"dropped over a visible coin", -1550, -1450, {-1500, -2600, -3700, -4800, -5900}, 0},
        {"a sixth is dropped", -5050, -500, {-1500, -2600, -3700, -4800, -5900}, 0},
    };
    for (const auto& c : cases) {
        manager->ResetGeneration();
        manager->InitObstacles();
        manager->SetGenerationObstaclesAvailability(true);
        SetPenguin({0, 0, 0});
        penguin->predictedCharacterPositions = {{-2000, 50, 0}, {-9000, 50, 0}};
        LayFiveCoins();
        penguin->predictedCharacterPositions = {{-200, 300, 0}, {c.forecastX, 300, 0}};
        SetPenguin({0, 300, 0});
        Frame(c.cameraLeft);
        EXPECT_EQ(MoneyX(), c.money) << c.what;
        EXPECT_FLOAT_EQ(manager->LastCheatedGemXPosition(), c.lastPathGemX) << c.what;
    }
}

// High above the path-gem height with nothing laid yet, a path gem has no
// money to go among: the ordinary slot is laid in the same frame, and the
// path gem then goes in front of that coin.
TEST_F(MoneyTest, AHighPenguinWithNothingLaidStillGetsACoinThatFrame) {
    SetPenguin({0, 300, 0});
    random.Push({0.5});  // the coin's height: the forecast point there is below the band
    Frame(-500);
    ASSERT_EQ(MoneyX(), std::vector<float>{-1500});
    EXPECT_EQ(manager->ExistedMoney()[0]->GetObstacleType(), ObstacleType::Coin);
    EXPECT_FLOAT_EQ(manager->LastCheatedGemXPosition(), 0);

    Frame(-500);
    ASSERT_EQ(MoneyX(), (std::vector<float>{-1000, -1500}));
    EXPECT_EQ(manager->ExistedMoney()[0]->GetObstacleType(), ObstacleType::Gem);
    EXPECT_FLOAT_EQ(manager->LastCheatedGemXPosition(), -1000);
    // Never beyond the farthest money: the next path point lies past the coin.
    penguin->predictedCharacterPositions = {{-1200, 50, 0}, {-3000, 300, 0}};
    for (int i = 0; i < 3; ++i) {
        Frame(-500);
        EXPECT_EQ(manager->ExistedMoney().back()->GetObstacleType(), ObstacleType::Coin) << i;
    }
}

TEST_F(MoneyTest, NoPathGemsAtAScoreMultiplierOfZero) {
    level->currentScoreMultiplier = 0;
    SetPenguin({0, 300, 0});
    penguin->predictedCharacterPositions = {{-2000, 300, 0}, {-9000, 300, 0}};
    for (int i = 0; i < 3; ++i) Frame(-500);
    EXPECT_TRUE(log->Contains(LogType::Error, "Score multiplier of 0: no path gems this run"));
    log->UnreadErrors();
    for (const auto& m : manager->ExistedMoney()) EXPECT_EQ(m->GetObstacleType(), ObstacleType::Coin);
    EXPECT_EQ(manager->ExistedMoney().size(), 3u);  // the coins go on
}

}  // namespace
}  // namespace coursetest
