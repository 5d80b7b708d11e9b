// The game's roulette screen over its real template and skeleton: the
// slots' rewards, the prize label, the grant and the close.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/UIManager.h"
#include "platform/resources/Template.h"
#include "progression/RouletteManager.h"
#include "progression/UpgradeInfo.h"
#include "progression/UpgradeManager.h"
#include "screens/RouletteScreen.h"
#include "tests/screens/GameGuiFixture.h"

namespace {

using R = RouletteRewardType;
using T = RouletteSlotType;

// Weight and multiplier each fill two arguments with the same number, so an entry has one fixed
// weight and one fixed multiplier whichever of the two is read. That keeps the expected prizes
// exact.
RouletteRewardInfo Entry(R type, float weight, float multiplier = 0.0f, int gems = 0) {
    return RouletteRewardInfo(type, weight, weight, engine::AnimationCurve(), multiplier, multiplier,
                              engine::AnimationCurve(), "roulette_coins_small", 0, gems);
}

class RouletteScreenTest : public screenstest::GameGuiFixture {
protected:
    // The particle manager has to exist before the preload event, which builds the effect pools.
    // The roulette manager is asserted here because the tests write to its reward lists directly.
    void SetUp() override {
        GameGuiFixture::SetUp();
        UseScreens({"GUI/Screens/RouletteScreen"});
        upgrades = engine::Instantiate<UpgradeManager>("Progression/UpgradeManager");
        engine::Instantiate(std::string_view("World/ParticleSystemManager"));
        roulette = engine::Instantiate<RouletteManager>("Progression/RouletteManager");
        ASSERT_NE(roulette, nullptr);
        GameManager::OnGamePreLoad().Invoke();  // the effect pools
        engine->RunFrames(1);
    }

    RouletteScreen* Show() {
        screens->ShowScreen(GUIScreenType::Roulette);
        engine->RunFrames(1);
        return screens->ScreenByType<RouletteScreen>(GUIScreenType::Roulette);
    }

    // Frames until the wheel's animation fires `name` (at most the spin's length and a second).
    void RunUntilEvent(RouletteScreen* screen, const std::string& name) {
        // The hook captures the local flag by reference, so it is taken off the wheel again before
        // this method returns; removing it needs the same Action object that was added. The wheel
        // is held by a Ref and tested on each pass, since the screen may close while frames run. A
        // failed assertion here leaves only this helper, not the calling test.
        bool fired = false;
        const engine::Ref<engine::SkeletonAnimation> wheel = screen->rouletteAnimation;
        const engine::Action<engine::TrackEntry*, const engine::SkeletonEvent*> hook =
            [&](engine::TrackEntry*, const engine::SkeletonEvent* e) { fired = fired || e->name() == name; };
        wheel->state()->Event += hook;
        for (int i = 0; i < 300 && !fired && wheel; ++i) engine->RunFrames(1);
        if (wheel) wheel->state()->Event -= hook;
        ASSERT_TRUE(fired) << name;
    }

    // Replaces both reward lists and the decoy chance, then recalculates the weights, which would
    // otherwise still belong to the lists that were there before.
    void Use(std::vector<RouletteRewardInfo> common, std::vector<RouletteRewardInfo> fake, float chance) {
        roulette->commonRewards = std::move(common);
        roulette->fakeRewards = std::move(fake);
        roulette->fakeItemChance = chance;
        roulette->RecalculateWeights();
    }

    static int CountOf(const RouletteScreen* screen, T type) {
        int n = 0;
        for (const RouletteSlotInfo& info : screen->slotsInfo) n += info.type == type;
        return n;
    }

    UpgradeManager* upgrades = nullptr;
    RouletteManager* roulette = nullptr;
};

TEST_F(RouletteScreenTest, TheTemplateHasOneWinnerBetweenTwoNearbySlotsOnTheWheelsBones) {
    RouletteScreen* screen = Show();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(CountOf(screen, T::Winner), 1);
    // The cached slots and slotsInfo run in parallel: index i means the same slot in both, and the
    // tests below rely on that.
    ASSERT_EQ(screen->CachedSlots().size(), screen->slotsInfo.size());
    ASSERT_NE(screen->RewardSlot(), nullptr);
    EXPECT_TRUE(screen->RewardSlot()->isWinnerSlot);
    const auto data = screen->rouletteAnimation->skeletonData();
    for (const char* name : {RouletteScreen::SPIN_EVENT_END, RouletteScreen::SPIN_EVENT_FADE_START,
                             RouletteScreen::SPIN_EVENT_SWITCH_SOUND}) {
        EXPECT_NE(data->FindEvent(name), nullptr) << name;
    }
    for (std::size_t i = 0; i < screen->slotsInfo.size(); ++i) {
        ASSERT_NE(screen->slotsInfo[i].parentBoneTransform, nullptr) << i;
        EXPECT_EQ(screen->CachedSlots()[i]->transform()->parent(), screen->slotsInfo[i].parentBoneTransform.get());
    }
    // The winner comes to rest where it started its approach from: the wheel's middle.
    RunUntilEvent(screen, RouletteScreen::SPIN_EVENT_END);
    const engine::Vector3 middle = screen->rouletteAnimation->transform()->position();
    EXPECT_NEAR(screen->RewardSlot()->transform()->position().x, middle.x, 1.0f);
}

TEST_F(RouletteScreenTest, ADecoyReplacesOneNearbySlotByChance) {
    Use({Entry(R::CoinsSmall, 10), Entry(R::CoinsMedium, 10)}, {Entry(R::Emoji, 10)}, 0.0f);
    // The random source is pinned to a fraction of the full 32-bit range, so 0.5 gives about half
    // of the largest draw. At chance 0 a draw of 0.5 gives no decoy but a draw of exactly 0 still
    // gives one, so the comparison includes equality. At chance 1 both a high and a low draw give
    // one.
    const struct {
        float chance;
        double random;
        int decoys;
    } cases[] = {{0.0f, 0.5, 0}, {0.0f, 0.0, 1}, {1.0f, 0.99, 1}, {1.0f, 0.0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.chance) + " at " + std::to_string(c.random));
        roulette->fakeItemChance = c.chance;
        engine::Random::SetSource([r = c.random] { return static_cast<std::uint32_t>(r * 4294967295.0); });
        RouletteScreen* screen = Show();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(CountOf(screen, T::FakeItem), c.decoys);
        // The decoy takes the place of a nearby slot instead of adding one: two nearby slots
        // without it, 2 - 1 = 1 with it.
        EXPECT_EQ(CountOf(screen, T::Nearby), 2 - c.decoys);
        for (std::size_t i = 0; i < screen->slotsInfo.size(); ++i) {
            const bool decoy = screen->slotsInfo[i].type == T::FakeItem;
            // Emoji stands only in the fake list, so the reward type alone tells a decoy from a
            // common slot, and the check works in both directions.
            EXPECT_EQ(screen->CachedSlots()[i]->RewardType() == R::Emoji, decoy) << i;
        }
        // The screen is hidden and left to settle before the next case, so that the next Show
        // draws its rewards anew.
        screens->HideCurrentScreen(nullptr, false, true, false);
        engine->RunFrames(kSettleFrames);
    }
}

TEST_F(RouletteScreenTest, NeighboursDrawDifferentRewardsExceptTheWinner) {
    Use({Entry(R::CoinsSmall, 10), Entry(R::CoinsMedium, 10), Entry(R::CoinsLarge, 10)}, {}, 0.0f);
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        engine::Random::InitState(seed);
        RouletteScreen* screen = Show();
        ASSERT_NE(screen, nullptr);
        const auto& slots = screen->CachedSlots();
        for (std::size_t i = 1; i < slots.size(); ++i) {
            // Only the pair that ends in the winner is skipped. The slot right after the winner is
            // still compared with it, so that neighbour has to differ.
            if (screen->slotsInfo[i].type == T::Winner) continue;
            EXPECT_NE(slots[i]->RewardType(), slots[i - 1]->RewardType()) << i;
        }
        screens->HideCurrentScreen(nullptr, false, true, false);
        engine->RunFrames(kSettleFrames);
    }
}

TEST_F(RouletteScreenTest, SlotPrizeLabelAndGrantAgree) {
    // 2.5 times an average price of 1,010: 2,525, doubled 5,050, paid 5,100.
    const float multiplier = 2525.0f / upgrades->AverageUpgradesPrice();
    // Dividing by the real average price makes the base prize 2,525 whatever the upgrade table
    // averages, so the coin case does not depend on that table. The slot shows the amount with an
    // x before it, the prize line spells it out, and both must match what is paid.
    const struct {
        RouletteRewardInfo reward;
        std::string slot;
        std::string prize;
        float coins;
        float gems;
        std::string effect;
    } cases[] = {
        {Entry(R::CoinsLarge, 10, multiplier), "x5100", "5100 coins", 5100.0f, 0.0f, "FxRouletteScreenCoinsLarge"},
        {Entry(R::GemsJackpot, 10, 0.0f, 15), "x15", "15 gems", 0.0f, 15.0f, "FxRouletteScreenGemsLarge"},
    };
    // The lowest draw: the winner takes the first entry, its neighbours the filler.
    engine::Random::SetSource([] { return 0u; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prize);
        // The tested reward stands first and a one-gem filler second. A draw of 0 also brings a
        // decoy at chance 0, as the decoy test shows, so the fake list holds an Emoji for it.
        Use({c.reward, Entry(R::GemsMedium, 10, 0.0f, 1)}, {Entry(R::Emoji, 10)}, 0.0f);
        // Both balances start each case at zero, so the amounts read after the spin are the grant
        // itself.
        statistics->SetCoins(0.0f);
        statistics->SetGems(0.0f);
        RouletteScreen* screen = Show();
        ASSERT_NE(screen, nullptr);
        GUIRouletteSlot* winner = screen->RewardSlot();
        ASSERT_NE(winner, nullptr);
        EXPECT_EQ(winner->rewardLabel->Text(), c.slot);
        EXPECT_EQ(screen->wonLabel->Text(), c.prize);
        EXPECT_EQ(screen->RewardEffectKey(), c.effect);
        EXPECT_GE(screen->wonTiledSpriteCell->SizeValue(), RouletteScreen::WON_LABEL_MINIMAL_WIDTH);
        RunUntilEvent(screen, RouletteScreen::SPIN_EVENT_FADE_START);
        engine->RunFrames(25);  // past the dimming, before the spin's end
        // A slot's hide control is its dimming: shown on a loser, hidden on the winner.
        EXPECT_TRUE(winner->hideControl->IsHidden());
        EXPECT_TRUE(screen->CachedSlots().front()->hideControl->IsShown());
        EXPECT_TRUE(screen->hideDescriptionControl->IsShown());
        RunUntilEvent(screen, RouletteScreen::SPIN_EVENT_END);
        engine->RunFrames(10);
        EXPECT_TRUE(screen->hideControl->IsShown());
        EXPECT_FLOAT_EQ(statistics->Coins(), c.coins);
        EXPECT_FLOAT_EQ(statistics->Gems(), c.gems);
        // Runs long enough for the screen to close by itself. The next case then gets a new
        // screen, with its own draw and its own grant.
        engine->RunFrames(2 * kSettleFrames + 60);
        EXPECT_EQ(screens->ScreenByType<RouletteScreen>(GUIScreenType::Roulette), nullptr);
    }
}

TEST_F(RouletteScreenTest, WithNoUpgradeLeftAnUpgradeSlotShowsNothingAndGrantsNothing) {
    // Raising each menu upgrade to its top level leaves nothing to pick, which the assertion after
    // the loop confirms before the roulette is set up.
    for (UpgradeType type : upgrades->MenuUpgradesOrder()) {
        UpgradeInfo* info = upgrades->GetUpgradeInfo(type);
        info->SetLevel(info->MaxLevel());
    }
    ASSERT_EQ(upgrades->GetRandomUpgradeReward(), nullptr);
    // Upgrades off the menu are still to come: the common list keeps its upgrade.
    upgrades->SetIsAllUpgradesCompleted(false);
    // Every slot draws the upgrade: the winner, the decoy and the common ones.
    Use({Entry(R::Upgrade, 10)}, {Entry(R::Upgrade, 10)}, 1.0f);
    statistics->SetCoins(0.0f);
    RouletteScreen* screen = Show();
    ASSERT_NE(screen, nullptr);
    // The messages come at two moments: the warning when the slots are filled, before the wheel
    // has turned, and the two errors when the spin ends and there is nothing to grant.
    EXPECT_TRUE(log->Contains(engine::LogType::Warning, "No upgrade available!"));
    EXPECT_EQ(CountOf(screen, T::FakeItem), 1);
    for (const auto& slot : screen->CachedSlots()) {
        if (slot->RewardType() != R::Upgrade) continue;  // a neighbour of an upgrade draws nothing
        EXPECT_EQ(slot->rewardLabel->Text(), "");
        EXPECT_FALSE(slot->rewardSprite->gameObject()->activeSelf());
    }
    EXPECT_EQ(screen->wonLabel->Text(), "");
    RunUntilEvent(screen, RouletteScreen::SPIN_EVENT_END);
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "Error upgrade opening reward!"));
    EXPECT_FLOAT_EQ(statistics->Coins(), 0.0f);
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "Wrong common reward generating!"));
}

TEST_F(RouletteScreenTest, ClosesTimeOpenAfterTheSpinEndAndGrantsOncePerShow) {
    engine::Random::SetSource([] { return 0u; });
    // With the draw held at 0 the winner takes the first entry, so the expected grant is its 7
    // gems.
    Use({Entry(R::GemsMedium, 10, 0.0f, 7), Entry(R::CoinsSmall, 10)}, {Entry(R::Emoji, 10)}, 0.0f);
    statistics->SetGems(0.0f);
    RouletteScreen* screen = Show();
    ASSERT_NE(screen, nullptr);
    screen->timeOpen = 4.5f;  // longer than a second spin
    RunUntilEvent(screen, RouletteScreen::SPIN_EVENT_END);
    // Taken right after the first end event. The final check measures from here, so it fails if
    // the second spin's end restarts the closing delay.
    const float endedAt = engine::Time::time();
    EXPECT_FLOAT_EQ(statistics->Gems(), 7.0f);
    // The developer overlay's restart: a second spin ends again before the close.
    screen->rouletteAnimation->state()->SetAnimation(0, "spin", false);
    RunUntilEvent(screen, RouletteScreen::SPIN_EVENT_END);
    EXPECT_FLOAT_EQ(statistics->Gems(), 7.0f);
    // The close starts with the transition, which holds the GUI's input.
    ASSERT_TRUE(engine::UIManager::InputEnabled());
    float closedAt = -1.0f;
    // Watches each frame for the moment input goes off and keeps that time. The second spin has
    // already used part of the 4.5 seconds, so 120 frames cover the rest.
    for (int i = 0; i < 120 && closedAt < 0.0f; ++i) {
        engine->RunFrames(1);
        if (!engine::UIManager::InputEnabled()) closedAt = engine::Time::time();
    }
    ASSERT_GT(closedAt, 0.0f);
    // Two frames of slack, since both times are read only at frame boundaries.
    EXPECT_NEAR(closedAt - endedAt, 4.5f, 2.0f / 60.0f);
}

}  // namespace
