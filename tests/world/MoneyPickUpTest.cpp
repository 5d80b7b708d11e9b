// The game's coin and gem groups met by the penguin's own capsule cast: each
// piece pays once, however many frames the penguin's sweep covers it.
#include <gtest/gtest.h>

#include "SourcePaths.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/resources/Template.h"
#include "progression/StatisticsManager.h"
#include "tests/flight/FlightTestSupport.h"
#include "world/CoinObstacle.h"
#include "world/GemObstacle.h"

using namespace engine;

namespace {

class MoneyPickUpTest : public flighttest::FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        Application::SetDataPath(GAME_SOURCE_DIR "/assets");
        statistics = GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
    }
    // Flies the penguin level through the group at y 300, 20 units a frame.
    void FlyThrough() {
        // The 45 steps of 20 units cover 900, so from x 400 the penguin ends near -500, past a
        // group laid at x 0. A failed assertion here leaves only this helper; the calling test
        // still goes on.
        Fly({400, 300, 0}, {-2000, 0});
        for (int i = 0; i < 45; ++i) penguin->UpdateFlyingCharacter(0.01f);
        ASSERT_LT(penguin->transform()->position().x, -400);
    }
    StatisticsManager* statistics = nullptr;
};

TEST_F(MoneyPickUpTest, EachCoinPaysTwiceItsWeightOnceAndEachGemItsWeight) {
    auto* coins = Instantiate<CoinObstacle>("Course/Coin");
    ASSERT_NE(coins, nullptr);
    // The far-right bound keeps placement from pulling the group left, so it stays at x 0.
    coins->Init({0, 300, 0}, 100000);
    ASSERT_EQ(coins->coinsTransform.size(), 5u);
    const float coinsBefore = statistics->Coins();
    FlyThrough();
    // Coins pay double their weight, the gems below only once. A piece paid again in a later frame
    // would push the difference above five payments.
    EXPECT_FLOAT_EQ(statistics->Coins() - coinsBefore, 5.0f * 2.0f * static_cast<float>(coins->coinWeight));
    for (Transform* piece : coins->coinsTransform) EXPECT_FALSE(piece->gameObject()->activeSelf());

    // Both flights take the same path, so the coin group has to go before the gems are laid there.
    Object::DestroyImmediate(coins->gameObject());
    auto* gems = Instantiate<GemObstacle>("Course/Gem");
    ASSERT_NE(gems, nullptr);
    gems->Init({0, 300, 0}, 100000);
    ASSERT_EQ(gems->gems.size(), 3u);
    const float gemsBefore = statistics->Gems();
    FlyThrough();
    EXPECT_FLOAT_EQ(statistics->Gems() - gemsBefore, 3.0f * static_cast<float>(gems->gemWeight));
}

TEST_F(MoneyPickUpTest, AGroupLaidOnTheForecastIsTakenByTheFreeFlightTwentyPerCoinOnce) {
    penguin->gravityAccelerationUpMoving = -1000;
    penguin->gravityAccelerationDownMoving = -1500;
    Fly({600, 400, 0}, {-1200, 500});
    // Gravity and launch are set first, or the forecast would describe another arc than the one
    // flown below.
    penguin->PredictFlyingPositions();
    const std::vector<Vector3>& forecast = penguin->PredictedCharacterPositions();
    ASSERT_GT(forecast.size(), 8u);
    // Laid where the forecast says the penguin is 0.7 s on, as the course lays it.
    auto* coins = Instantiate<CoinObstacle>("Course/Coin");
    ASSERT_NE(coins, nullptr);
    coins->Init(forecast[7], 100000);
    int taken = 0;
    struct Counter {
        int* n;
        void On(CollidableType type, CollisionReactionType) { *n += type == CollidableType::Coin; }
    } counter{&taken};
    // The event is reached through the class and is given the address of a local, so the handler
    // must come off before the test returns.
    FlyingCharacter::OnCollide() += {&counter, &Counter::On};
    const float before = statistics->Coins();
    for (int i = 0; i < 120; ++i) penguin->UpdateFlyingCharacter(1.0f / 60.0f);
    FlyingCharacter::OnCollide() -= {&counter, &Counter::On};
    // The curved path may miss pieces, so the count is only bounded and the payout follows the
    // coins reported: 3 taken must pay 60.
    EXPECT_GT(taken, 0);
    EXPECT_LE(taken, static_cast<int>(coins->coinsTransform.size()));
    EXPECT_FLOAT_EQ(statistics->Coins() - before, 20.0f * static_cast<float>(taken));
}

}  // namespace
