/*
 * Shows the daily gift calendar on a chosen day and follows a claim through to the wallet, the
 * stored claim time and the next screen. ShowCalendar hands the day and the sequence to the gift
 * manager before the screen is shown, because the cells are built from them at that point. Coin
 * and gem gifts pay at once and lead back to the menu, while a chest pays nothing itself and leads
 * to the roulette. A sequence must match the 15 cells of the layout, otherwise no calendar is
 * built.
 */
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/input/UIItem.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sprites/BaseSprite.h"
#include "platform/time/DateTime.h"
#include "progression/DailyGiftCellType.h"
#include "progression/GiftManager.h"
#include "screens/DailyGiftScreen.h"
#include "support/GuiInput.h"
#include "tests/screens/MenuOffersFixture.h"
#include "world/ParticleSystemHandler.h"

namespace {

using C = DailyGiftCellType;
using D = DailyGiftCellDayType;

class DailyGiftScreenTest : public screenstest::MenuOffersFixture {
protected:
    // The calendar of the day `day` (0 first) of a sequence of the game's length.
    DailyGiftScreen* ShowCalendar(int day, std::vector<C> sequence = {}) {
        // An empty sequence means the one already in the manager is kept, so only tests that care
        // about the cell types replace it.
        if (!sequence.empty()) gifts->giftsSequences.at(0).internalList = std::move(sequence);
        gifts->SetCurrentDailyGiftNumber(day);
        screens->ShowScreen(GUIScreenType::DailyGift);
        Settle();
        return screens->ScreenByType<DailyGiftScreen>(GUIScreenType::DailyGift);
    }

    // Builds 15 cells, as many as the calendar holds. The caller picks the first day, index 2 is a
    // chest unless told otherwise, index 6 is a chest in any case, and the rest are small gems.
    static std::vector<C> Sequence(C first, C chestAt2 = C::Chest) {
        std::vector<C> cells(15, C::GemsSmall);
        cells[0] = first;
        cells[2] = chestAt2;
        cells[6] = C::Chest;
        return cells;
    }

    // Counts the particle handlers under a cell, so 0 means the cell has no sparkle.
    static int Sparkles(GUIDailyGiftCell* cell) {
        return static_cast<int>(cell->gameObject()->GetComponentsInChildren<ParticleSystemHandler>().size());
    }
};

TEST_F(DailyGiftScreenTest, FirstDayHasNoPastCellsAndShowsTodayLarge) {
    DailyGiftScreen* screen = ShowCalendar(0);
    ASSERT_NE(screen, nullptr);
    const auto& cells = screen->DailyGiftCells();
    ASSERT_EQ(cells.size(), 15u);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(cells[i]->CellInfo(), nullptr);
        // On day 0 only index 0 is today and the other fourteen are still to come. The labels
        // count from one, so index 0 reads "Day 1".
        EXPECT_EQ(cells[i]->CellInfo()->dayType, i == 0 ? D::Current : D::Next);
        EXPECT_EQ(cells[i]->descriptionLabel->Text(), "Day " + std::to_string(i + 1));
    }
    EXPECT_EQ(screen->CurrentDailyGiftCell(), cells[0].get());
    EXPECT_EQ(screen->mainRewardTopLabel->Text(), "Day 1 gift");
    EXPECT_EQ(screen->mainRewardSprite->spriteName(),
              gifts->CellInfoByType(C::CoinsSmall, D::Current)->mainIconSpriteName);
}

TEST_F(DailyGiftScreenTest, CoinGiftsPayTwiceGemGiftsAsTheyAre) {
    // 299 coins a small gift, rounded to the hundred: 300, paid as 600.
    gifts->coinsSmallRewardMultiplier = 299.0f / upgrades->AverageUpgradesPrice();
    ASSERT_EQ(gifts->RewardByType(C::CoinsSmall), 300);
    const struct {
        C today;
        int shown;
        float coins;
        float gems;
    } cases[] = {{C::CoinsSmall, 600, 600.0f, 0.0f}, {C::GemsMedium, gifts->RewardByType(C::GemsMedium), 0.0f, 10.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.today));
        // Both balances start from zero, so the totals checked after the claim are the gift alone.
        statistics->SetCoins(0.0f);
        statistics->SetGems(0.0f);
        // The day goes back to 0 on each pass, because a claim moves the manager on to the next
        // day.
        DailyGiftScreen* screen = ShowCalendar(0, Sequence(c.today));
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->CurrentReward(), c.shown);
        EXPECT_EQ(screen->mainRewardLabels.front()->Text(), std::to_string(c.shown));
        EXPECT_EQ(screen->DailyGiftCells()[0]->rewardLabels.front()->Text(), std::to_string(c.shown));
        int claims = 0;
        // The event is static and the handler holds a reference to this pass's counter, so it has
        // to be cleared before the counter goes out of scope.
        DailyGiftScreen::OnGiftClaimed() += [&] { ++claims; };
        ASSERT_TRUE(testsupport::TapItem(*engine, screen->claimButton.get()));
        testsupport::TapItem(*engine, screen->claimButton.get());  // a second tap grants nothing
        EXPECT_EQ(claims, 1);
        EXPECT_FLOAT_EQ(statistics->Coins(), c.coins);
        EXPECT_FLOAT_EQ(statistics->Gems(), c.gems);
        // The claim time, as whole seconds since 1970 (the test clock is 2026-01-15 12:00 UTC).
        EXPECT_EQ(engine::PlayerPrefs::GetInt(DailyGiftScreen::ShowTimePrefsKey), 1768478400);
        engine->RunFrames(3 * kSettleFrames);
        EXPECT_EQ(screens->LastActiveScreenType(), GUIScreenType::Menu);
        DailyGiftScreen::OnGiftClaimed().Clear();
    }
}

TEST_F(DailyGiftScreenTest, ChestsSparkleOnlyOnDaysToCome) {
    // With index 4 as today, indexes 2 and 3 are past and 5 and 6 are to come, which gives a chest
    // and a gem cell on either side.
    DailyGiftScreen* screen = ShowCalendar(4, Sequence(C::CoinsSmall));
    ASSERT_NE(screen, nullptr);
    const auto& cells = screen->DailyGiftCells();
    EXPECT_EQ(Sparkles(cells[2].get()), 0);  // a past chest
    EXPECT_EQ(Sparkles(cells[6].get()), 1);
    EXPECT_EQ(Sparkles(cells[3].get()), 0);  // gems
    // The reward root stays hidden on a chest whether it is past or coming, and on a gem cell
    // already taken. Only the coming gem cell at index 5 shows it.
    EXPECT_FALSE(cells[2]->rewardRoot->activeSelf());
    EXPECT_FALSE(cells[6]->rewardRoot->activeSelf());
    EXPECT_TRUE(cells[5]->rewardRoot->activeSelf());
    EXPECT_FALSE(cells[3]->rewardRoot->activeSelf());  // taken
}

TEST_F(DailyGiftScreenTest, AChestDayReachesTheRouletteEvenAfterABackTap) {
    // Index 2 is the chest that Sequence places by default.
    DailyGiftScreen* screen = ShowCalendar(2, Sequence(C::CoinsSmall));
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->CurrentGiftType(), DailyGiftType::Chest);
    const float coins = statistics->Coins();
    ASSERT_TRUE(testsupport::TapItem(*engine, screen->claimButton.get()));
    // The day advances with the tap itself, before the roulette appears, so the back action that
    // follows cannot undo the claim.
    EXPECT_EQ(gifts->CurrentDailyGiftNumber(), 3);
    // Back normally leads to the menu, as the last test shows, but after a claimed chest it must
    // not divert the player from the roulette.
    screen->ApplyBackAction();
    engine->RunFrames(3 * kSettleFrames);
    EXPECT_EQ(screens->LastActiveScreenType(), GUIScreenType::Roulette);
    EXPECT_FLOAT_EQ(statistics->Coins(), coins);
}

TEST_F(DailyGiftScreenTest, ACalendarThatDoesNotFitBuildsNothingAndOffersNoClaim) {
    // Three gifts against 15 cells: the mismatch is logged and the cell list stays empty.
    DailyGiftScreen* screen = ShowCalendar(1, {C::CoinsSmall, C::Chest, C::GemsSmall});
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "Gifts sequences count != parent cells for gifts count"));
    EXPECT_TRUE(screen->DailyGiftCells().empty());
    EXPECT_FALSE(screen->claimButton->enabled());
    // Whether the tap lands does not matter here; what counts is that the day stays at 1.
    testsupport::TapItem(*engine, screen->claimButton.get());
    EXPECT_EQ(gifts->CurrentDailyGiftNumber(), 1);
    // The way back still works.
    screen->ApplyBackAction();
    engine->RunFrames(3 * kSettleFrames);
    EXPECT_EQ(screens->LastActiveScreenType(), GUIScreenType::Menu);
}

}  // namespace
