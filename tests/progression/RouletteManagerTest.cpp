/*
 * Checks how a RouletteManager draws rewards by weight, works out their amounts and grants the
 * slot that wins. Tests build a manager from short reward lists, then fix the random source to
 * land on a chosen point of the weight range, or seed it for repeated draws. Prices, coins, gems
 * and upgrades come from the shared economy fixture, so a granted reward is checked by its effect
 * there.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "progression/EconomyFixture.h"
#include "progression/RouletteManager.h"
#include "screens/GUIRouletteSlot.h"

using namespace engine;
using R = RouletteRewardType;

namespace {

// The weight and the multiplier are each passed twice, as start and finish values, so they stay
// constant with progress and the curves can be left empty.
RouletteRewardInfo Entry(R type, float weight, float multiplier = 0.0f, int gems = 0) {
    return RouletteRewardInfo(type, weight, weight, AnimationCurve(), multiplier, multiplier, AnimationCurve(), "", 0,
                              gems);
}

class RouletteManagerTest : public economytest::EconomyTest {
protected:
    // The lists are filled in while the object is inactive, so the manager has them when it
    // starts. The fake list is empty unless a test passes one.
    RouletteManager* Make(std::vector<RouletteRewardInfo> common, std::vector<RouletteRewardInfo> fake = {}) {
        GameObject* go = GameObject::Create("Roulette");
        go->SetActive(false);
        auto* roulette = go->AddComponent<RouletteManager>();
        roulette->commonRewards = std::move(common);
        roulette->fakeRewards = std::move(fake);
        go->SetActive(true);
        return roulette;
    }
    // r is the upper end times this share (the random is closed at both ends).
    static void FixRandom(double share) {
        // The share is scaled to the full 32-bit range: 0 gives 0 and 1.0 gives 4294967295, the
        // largest value. Each draw then gets the same number.
        Random::SetSource([share] { return static_cast<std::uint32_t>(share * 4294967295.0); });
    }
};

TEST_F(RouletteManagerTest, DrawsByCumulativeWeight) {
    RouletteManager* roulette = Make({Entry(R::CoinsSmall, 10), Entry(R::CoinsMedium, 20), Entry(R::CoinsLarge, 30)});
    const auto& list = roulette->CommonWeightsInfo();
    ASSERT_EQ(list.size(), 3u);
    // Weights are stored as running totals, 10, 30 and 60, so the last one is the sum.
    EXPECT_EQ(list[2].weight, 60.0f);
    // With nothing left out, share 0.5 of 60 is about 30, the end of the medium range, and 1.0
    // reaches 60, the end of the large one. With medium left out, 0.2 of 40 is 8, inside the first
    // 10.
    struct Case {
        R previous;
        double share;
        R drawn;
    };
    // With B left out the candidates are A 10 and C 40 of 40: r = 25 gives C.
    for (const Case c :
         {Case{R::CoinsMedium, 25.0 / 40.0, R::CoinsLarge}, Case{R::CoinsMedium, 0.2, R::CoinsSmall},
          Case{R::None, 0.0, R::CoinsSmall}, Case{R::None, 0.5, R::CoinsMedium}, Case{R::None, 1.0, R::CoinsLarge}}) {
        SCOPED_TRACE(EnumToString(c.previous) + " " + std::to_string(c.share));
        FixRandom(c.share);
        EXPECT_EQ(roulette->GenerateCommonReward(c.previous).type, c.drawn);
    }
}

TEST_F(RouletteManagerTest, WeightsBelowOneCanWinAndEmptyWeightsNever) {
    // The weightless entry comes first, so a draw of exactly 0 falls on its empty range and must
    // pass on to the next. The halves would vanish if weights were cut to whole numbers.
    RouletteManager* roulette = Make({Entry(R::Emoji, 0), Entry(R::CoinsSmall, 0.5f), Entry(R::CoinsMedium, 0.5f)});
    FixRandom(0.0);
    EXPECT_EQ(roulette->GenerateCommonReward(R::None).type, R::CoinsSmall);
    Random::SetSource({});
    // The fixed seed makes the 400 draws repeatable. Equal weights should give about 200 wins
    // each, so a bound of 100 leaves a wide margin.
    Random::InitState(7);
    std::map<R, int> wins;
    for (int i = 0; i < 400; ++i) ++wins[roulette->GenerateCommonReward(R::None).type];
    EXPECT_EQ(wins[R::Emoji], 0);
    EXPECT_GT(wins[R::CoinsSmall], 100);
    EXPECT_GT(wins[R::CoinsMedium], 100);
}

TEST_F(RouletteManagerTest, NoWeightAtAllGivesTheEmptyReward) {
    RouletteManager* roulette = Make({Entry(R::CoinsSmall, 0)});
    EXPECT_EQ(roulette->GenerateCommonReward(R::None).type, R::None);
    EXPECT_TRUE(log->Contains(LogType::Error, "Wrong common reward generating!"));
    // No fake rewards were passed to Make, so this draw has nothing to choose from either.
    EXPECT_EQ(roulette->GenerateFakeReward().type, R::None);
    EXPECT_TRUE(log->Contains(LogType::Error, "Wrong fake reward generating!"));
}

TEST_F(RouletteManagerTest, WithAllUpgradesCompleteNoUpgradeIsDrawn) {
    upgrades->SetIsAllUpgradesCompleted(true);
    RouletteManager* roulette = Make({Entry(R::Upgrade, 100), Entry(R::CoinsSmall, 1)});
    // With weights of 100 against 1, an upgrade left in the list would almost certainly turn up
    // within 50 draws.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(roulette->GenerateCommonReward(R::None).type, R::CoinsSmall);
}

TEST_F(RouletteManagerTest, TheLastUpgradeBoughtTakesTheUpgradeSlotOutOfBuiltWeights) {
    RouletteManager* roulette = Make({Entry(R::Upgrade, 100), Entry(R::CoinsSmall, 1)});
    // Reading the weights here makes sure they are built with the upgrade in them before the flag
    // changes.
    ASSERT_EQ(roulette->CommonWeightsInfo().size(), 2u);
    upgrades->SetIsAllUpgradesCompleted(true);
    ASSERT_EQ(roulette->CommonWeightsInfo().size(), 1u);
    for (double share : {0.0, 0.5, 1.0}) {
        FixRandom(share);
        EXPECT_EQ(roulette->GenerateCommonReward(R::None).type, R::CoinsSmall);
    }
}

TEST_F(RouletteManagerTest, AmountsFollowTheAveragePriceWithTheMultiplierFixedForTheRun) {
    RouletteManager* roulette = Make({Entry(R::CoinsSmall, 10, 2.5f), Entry(R::GemsMedium, 10, 0, 25)});
    SetAveragePrice(1010.0f);
    EXPECT_EQ(roulette->CoinsRewardByType(R::CoinsSmall), 5100);  // 2525, doubled 5050
    // The changed multiplier must have no effect: 2000 times 2.5, doubled, is 10000, while 9 would
    // give 36000.
    roulette->commonRewards[0].startRewardMultiplier = roulette->commonRewards[0].finishRewardMultiplier = 9.0f;
    SetAveragePrice(2000.0f);
    EXPECT_EQ(roulette->CoinsRewardByType(R::CoinsSmall), 10000);  // still 2.5
    EXPECT_EQ(roulette->CoinsRewardByType(R::CoinsJackpot), 0);    // no entry
    EXPECT_EQ(roulette->CoinsRewardByType(R::Emoji), 0);
    EXPECT_EQ(roulette->GemsRewardByType(R::GemsMedium), 25);
    EXPECT_EQ(roulette->GemsRewardByType(R::GemsJackpot), 0);
}

TEST_F(RouletteManagerTest, OpenRewardGrantsTheWinningSlot) {
    RouletteManager* roulette = Make({Entry(R::CoinsSmall, 10, 0.5f), Entry(R::GemsJackpot, 10, 0, 40)});
    SetAveragePrice(1000.0f);
    auto* slot = GameObject::Create("Slot")->AddComponent<GUIRouletteSlot>();
    slot->rewardType = R::CoinsSmall;
    roulette->OpenReward(slot);
    // Half of the average price of 1000 is 500, doubled to 1000. Gems are granted exactly as
    // listed.
    EXPECT_EQ(statistics->Coins(), 1000.0f);
    slot->rewardType = R::GemsJackpot;
    roulette->OpenReward(slot);
    EXPECT_EQ(statistics->Gems(), 40.0f);
    // The slot has no upgrade attached yet, so opening it logs an error. Once one is set, the same
    // slot makes that upgrade free.
    slot->rewardType = R::Upgrade;
    roulette->OpenReward(slot);
    EXPECT_TRUE(log->Contains(LogType::Error, "Error upgrade opening reward!"));
    slot->currentUpgradeInfo = upgrade;
    roulette->OpenReward(slot);
    EXPECT_TRUE(upgrades->IsFreeUpgradeAvailable(UpgradeType::MaxVelocity));
    // This reward pays no coins, so the balance stays at the 1000 from the first opening.
    slot->rewardType = R::Penguin;
    roulette->OpenReward(slot);
    EXPECT_EQ(statistics->Coins(), 1000.0f);
}

}  // namespace
