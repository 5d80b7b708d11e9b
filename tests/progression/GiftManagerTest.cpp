/*
 * Drives the daily gift from first launch through claims, due times, sequence changes, rewards and
 * the repair of bad data. A test builds a GiftManager with Make, raises the static claim event of
 * DailyGiftScreen in place of a player's tap, and then reads the manager, the stored prefs and the
 * log. Time moves when a test sets the clock, and coin rewards follow the average upgrade price
 * that the economy fixture controls.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/CustomPrefs.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/time/Clock.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"
#include "progression/EconomyFixture.h"
#include "progression/GiftManager.h"
#include "progression/NotificationManager.h"
#include "screens/DailyGiftScreen.h"

using namespace engine;
using C = DailyGiftCellType;

namespace {

class GiftManagerTest : public economytest::EconomyTest {
protected:
    // The object stays inactive until every field is filled, because the sequences are checked
    // when the manager starts; filling them later would leave that check an empty list.
    GiftManager* Make(std::vector<std::vector<C>> sequences) {
        GameObject* go = GameObject::Create("Gifts");
        go->SetActive(false);
        auto* gifts = go->AddComponent<GiftManager>();
        for (auto& cells : sequences) gifts->giftsSequences.push_back({std::move(cells)});
        gifts->coinsSmallRewardMultiplier = 0.5f;
        gifts->gemsMediumReward = 7;
        go->SetActive(true);
        return gifts;
    }
    // Fifteen cells is the length the manager accepts without repair. The first cell differs so
    // that a test can tell which sequence is current.
    static std::vector<C> Cells(C first) {
        std::vector<C> cells(15, C::CoinsMedium);
        cells[0] = first;
        return cells;
    }
};

TEST_F(GiftManagerTest, FirstLaunchIsDueAndAClaimMakesTheNextDueADayLater) {
    auto* notifications = GameObject::Create("Notifications")->AddComponent<NotificationManager>();
    Debug::SetDebugBuild(false);  // analytics only leave release builds
    GiftManager* gifts = Make({Cells(C::CoinsSmall)});
    EXPECT_TRUE(gifts->IsDailyGiftAvailable());
    EXPECT_EQ(gifts->CurrentDailyGiftNumber(), 0);
    EXPECT_EQ(gifts->CurrentGiftsSequence()[0], C::CoinsSmall);

    // Claiming at 23:00 separates a 24-hour wait from a change of date: 1.5 hours later it is
    // 00:30 on the 11th, and the gift is still not due.
    Clock::SetFixed(DateTime(2026, 3, 10, 23, 0, 0, DateTimeKind::Local));
    DailyGiftScreen::OnGiftClaimed().Invoke();
    EXPECT_EQ(CustomPrefs::GetInt("current_daily_gift_number"), 1);
    EXPECT_EQ(gifts->LastDailyGiftDate(), DateTime::Now());
    EXPECT_EQ(EventNames(), std::vector<std::string>{"daily_gift_get"});
    EXPECT_EQ(notifications->Requests(), std::vector<LocalNotificationType>{LocalNotificationType::DailyGift});
    struct Case {
        double hoursLater;
        bool due;
    };
    // The bound is inclusive: 23.9 hours is too early and exactly 24.0 is due.
    for (const Case c : {Case{1.5, false}, Case{23.9, false}, Case{24.0, true}, Case{30, true}}) {
        SCOPED_TRACE(c.hoursLater);
        Clock::SetFixed(DateTime(2026, 3, 10, 23, 0, 0, DateTimeKind::Local).AddHours(c.hoursLater));
        EXPECT_EQ(gifts->IsDailyGiftAvailable(), c.due);
    }
    // The clock now stands 30 hours after the claim, so this shows that the next date is counted
    // from the claim and not from the present.
    EXPECT_EQ(gifts->NextDailyGiftDate(), gifts->LastDailyGiftDate().AddDays(1));
}

TEST_F(GiftManagerTest, TheFifteenthClaimStartsTheNextSequenceAndTheLastRepeats) {
    GiftManager* gifts = Make({Cells(C::CoinsSmall), Cells(C::GemsMedium)});
    // The clock stands still here: the claim event advances the number without asking whether a
    // gift is due.
    for (int claim = 1; claim <= 15; ++claim) DailyGiftScreen::OnGiftClaimed().Invoke();
    EXPECT_EQ(gifts->CurrentDailyGiftNumber(), 0);
    EXPECT_EQ(gifts->CompletedDailyGiftsSequencesCount(), 1);
    EXPECT_EQ(gifts->CurrentGiftsSequence()[0], C::GemsMedium);
    // Thirty more claims finish two more sequences, 1 + 2 = 3, which runs past the list of two.
    for (int claim = 1; claim <= 30; ++claim) DailyGiftScreen::OnGiftClaimed().Invoke();
    EXPECT_EQ(gifts->CompletedDailyGiftsSequencesCount(), 3);
    EXPECT_EQ(gifts->CurrentGiftsSequence()[0], C::GemsMedium);
}

TEST_F(GiftManagerTest, RewardsByCell) {
    GiftManager* gifts = Make({Cells(C::CoinsSmall)});
    struct Case {
        C cell;
        float price;
        int reward;
    };
    // Half of 1000 is 500; half of 1001 is 500.5, which rounds up to the next hundred, 600. The
    // gem reward is a fixed 7 whatever the price.
    for (const Case c : {Case{C::CoinsSmall, 1000, 500}, Case{C::CoinsSmall, 1001, 600}, Case{C::GemsMedium, 1000, 7},
                         Case{C::CoinsLarge, 1000, 0}, Case{C::Chest, 1000, 0}, Case{C::None, 1000, 0}}) {
        SCOPED_TRACE(EnumToString(c.cell) + " at " + std::to_string(c.price));
        SetAveragePrice(c.price);
        EXPECT_EQ(gifts->RewardByType(c.cell), c.reward);
    }
}

TEST_F(GiftManagerTest, MalformedSequencesAreRepairedAtCreation) {
    // The 13-cell sequence is padded at its end with small coins, in cells 13 and 14; the 16-cell
    // one is cut to 15. Each error starts with the index of its sequence.
    GiftManager* gifts = Make({std::vector<C>(13, C::Chest), std::vector<C>(16, C::GemsMedium)});
    EXPECT_TRUE(log->Contains(LogType::Error, "0 gift sequence element count not equal to 15"));
    EXPECT_TRUE(log->Contains(LogType::Error, "1 gift sequence element count not equal to 15"));
    const std::vector<C>& first = gifts->giftsSequences[0].internalList;
    ASSERT_EQ(first.size(), 15u);
    EXPECT_EQ(first[12], C::Chest);
    EXPECT_EQ(first[13], C::CoinsSmall);
    EXPECT_EQ(first[14], C::CoinsSmall);
    EXPECT_EQ(gifts->giftsSequences[1].internalList.size(), 15u);
}

TEST_F(GiftManagerTest, NoSequenceMeansNoGiftDue) {
    GiftManager* gifts = Make({});
    EXPECT_FALSE(gifts->IsDailyGiftAvailable());
    EXPECT_TRUE(gifts->CurrentGiftsSequence().empty());
    EXPECT_TRUE(log->Contains(LogType::Error, "There is no daily gift sequence"));
}

TEST_F(GiftManagerTest, AMissingCellLookFallsBackToTheFirst) {
    GiftManager* gifts = Make({Cells(C::CoinsSmall)});
    EXPECT_EQ(gifts->CellInfoByType(C::Chest, DailyGiftCellDayType::Current), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Error, "Some problem with daily gift info Chest Current"));
    gifts->cellsInfo.resize(2);
    gifts->cellsInfo[0].cellType = C::CoinsSmall;
    gifts->cellsInfo[0].dayType = DailyGiftCellDayType::Previous;
    gifts->cellsInfo[1].cellType = C::Chest;
    gifts->cellsInfo[1].dayType = DailyGiftCellDayType::Current;
    EXPECT_EQ(gifts->CellInfoByType(C::Chest, DailyGiftCellDayType::Current), &gifts->cellsInfo[1]);
    // No entry matches Chest with Next, so entry 0 is returned although its type and day both
    // differ. With an empty list, as above, the result is null; both cases log an error.
    EXPECT_EQ(gifts->CellInfoByType(C::Chest, DailyGiftCellDayType::Next), &gifts->cellsInfo[0]);
    EXPECT_TRUE(log->Contains(LogType::Error, "Some problem with daily gift info Chest Next"));
}

}  // namespace
