#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "monetization/KXVibrationManager.h"
#include "platform/core/Time.h"
#include "screens/GUILeaderboardScrollView.h"
#include "screens/LeaderboardScrollView.h"
#include "screens/leaderboard/GUILeaderBoardCell.h"
#include "tests/screens/LeaderboardFixture.h"

namespace {

using screenstest::LeaderboardFixture;
constexpr float kFrame = 1.0f / 60.0f;

class LeaderboardFakeBoardTest : public LeaderboardFixture {};

TEST_F(LeaderboardFakeBoardTest, ABoardWithoutARowMoveSettlesAtOnceAndFinishesAfterTheStartDelay) {
    struct Case {
        const char* name;
        float previous, distance;
        int rank;  // of the player's row, fixed
    };
    const Case cases[] = {
        {"no better distance", 180, 170, 5},
        {"better but passing no row", 205, 210, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settledAt.clear();
        finishedAt.clear();
        StartBoard(c.previous, c.distance);
        ASSERT_TRUE(RunUntilFinished());
        ASSERT_EQ(settledAt.size(), 1u);
        EXPECT_NEAR(finishedAt.back() - settledAt.back(), panel->startReachedLeagueDelay, 2 * kFrame);
        EXPECT_FALSE(InputLocked());
        EXPECT_TRUE(reaches.empty());
        EXPECT_TRUE(payments.empty());
        ASSERT_NE(view->UserCell(), nullptr);
        EXPECT_EQ(view->UserCell()->Rank(), c.rank);
        EXPECT_EQ(view->CellsList()[static_cast<std::size_t>(c.rank)].get(), view->UserCell());
        EXPECT_EQ(view->CurrentScrollState(), LeaderboardScrollView::ScrollState::None);
        EXPECT_EQ(KXVibrationManager::LastPlayedVibration(), VibrationType::None);  // no rank changed
    }
}

// Before: 1000 Ann Bob 250 Cid 150 player(140) Dan Eve; after: the player at
// rank 3, past the 150 and the 250 leagues.
TEST_F(LeaderboardFakeBoardTest, PassingTwoLeaguesPaysEachOnceInOrderAndFinishesAfterTheLast) {
    for (const float velocity : {800.0f, 1e7f}) {  // the second passes every row in one frame
        SCOPED_TRACE(velocity);
        TearDown();
        SetUp();
        view->scrollVelocity = velocity;
        std::vector<BitType> bats = bits->ReceivedBitTypes();
        bats.insert(bats.end(), {BitType::ThorHammer, BitType::Pan});
        std::vector<std::string> headers;
        StartBoard(140, 260);
        while (finished == 0 && engine::Time::time() < 20.0f) {
            Step();
            if (headers.empty() || headers.back() != panel->distanceLabel->Text())
                headers.push_back(panel->distanceLabel->Text());
        }
        ASSERT_EQ(finished, 1);
        RunSeconds(1.0f);  // a fly still on its way lands

        EXPECT_EQ(ReachedKeys(), (std::vector<std::string>{"bronze_1_key>silver_1_key", "silver_1_key>rubin_key"}));
        // Before each reward the header shows the league after the reached one.
        EXPECT_EQ(headers, (std::vector<std::string>{"150 Distance", "250 Distance", "1000 Distance"}));
        EXPECT_EQ(panel->rewardLabel->Text(), "Reward: 50");
        ASSERT_EQ(payments.size(), 2u);
        EXPECT_FLOAT_EQ(payments[0].gems, 5.0f);
        EXPECT_FLOAT_EQ(payments[1].gems, 10.0f);
        EXPECT_NEAR(payments[1].time - payments[0].time, panel->reachedLeagueDelay, 2 * kFrame);
        EXPECT_GE(finishedAt[0], payments[0].time + panel->reachedLeagueDelay - 2 * kFrame);
        EXPECT_EQ(bits->ReceivedBitTypes(), bats);
        EXPECT_TRUE(bits->AreBitPopupsNeeded());

        EXPECT_EQ(view->UserCell()->Rank(), 3);
        EXPECT_EQ(view->CellsList()[3].get(), view->UserCell());
        EXPECT_EQ(RowNames(), (std::vector<std::string>{"ui.league.rubin", "Ann", "Bob", "User", "ui.league.silver_1",
                                                        "Cid", "ui.league.bronze_1", "Dan", "Eve"}));
        for (std::size_t i = 0; i < view->CellsList().size(); ++i)
            EXPECT_EQ(view->CellsList()[i]->Rank(), static_cast<int>(i)) << i;
        EXPECT_FALSE(InputLocked());
        EXPECT_EQ(KXVibrationManager::LastPlayedVibration(), panel->positionChangeVibrationType);
        for (const auto& row : view->ThresholdCellsList()) EXPECT_TRUE(row->IsFreeScrolling());
        // Free scrolling pins the next league's row (the 1000 one, first) to
        // the top while the list would carry it off; other rows scroll.
        GUILeagueThresholdCell* next = view->ThresholdCellsList()[2].get();
        GUILeagueThresholdCell* passed = view->ThresholdCellsList()[0].get();
        const float passedY = passed->transform()->localPosition().y;
        view->SetContentOffsetValue(300.0f);
        EXPECT_FLOAT_EQ(next->transform()->localPosition().y, -50.0f - 300.0f);
        EXPECT_FLOAT_EQ(passed->transform()->localPosition().y, passedY);
        view->SetContentOffsetValue(-80.0f);
        EXPECT_FLOAT_EQ(next->transform()->localPosition().y, 0.0f);

        // A second board on the same panel reaches nothing and pays nothing again.
        StartBoard(260, 260);
        ASSERT_TRUE(RunUntilFinished());
        RunSeconds(1.0f);
        EXPECT_EQ(reaches.size(), 2u);
        EXPECT_EQ(payments.size(), 2u);
        EXPECT_EQ(bits->ReceivedBitTypes(), bats);
        EXPECT_EQ(view->CellsList().size(), 9u);  // the first board's rows are gone
    }
}

TEST_F(LeaderboardFakeBoardTest, TheRowsShowRanksFromOneNamesAsTypedAndKnownFlags) {
    StartBoard(180, 170);
    ASSERT_TRUE(RunUntilFinished());
    const auto& rows = view->CellsList();
    auto* ann = dynamic_cast<GUIPlayerGameCenterCell*>(rows[1].get());
    auto* eve = dynamic_cast<GUIPlayerGameCenterCell*>(rows[8].get());
    auto* ruby = dynamic_cast<GUILeagueThresholdCell*>(rows[0].get());
    ASSERT_TRUE(ann && eve && ruby);
    EXPECT_EQ(ann->rankTextMesh->Text(), "2");
    EXPECT_EQ(ann->valueTextMesh->Text(), "400");
    EXPECT_EQ(ann->CountryCode(), "NO");  // upper-cased
    EXPECT_EQ(eve->CountryCode(), "XX");  // not a flag of the collection
    EXPECT_EQ(ruby->rankTextMesh->Text(), "1");
    EXPECT_EQ(ruby->valueTextMesh->Text(), "1000");
    EXPECT_EQ(view->UserCell()->CountryCode(), "BY");
}

// Rows of the fixture board, 100 high; the lift-out closes the moving row's
// gap by a whole row from either end of the list and by half a row between.
TEST_F(LeaderboardFakeBoardTest, TheLiftOutGapIsAWholeRowFromTheFirstOrLastIndex) {
    struct Case {
        int from, to, neighbour;
        float shift;
    };
    const Case cases[] = {{0, 3, 1, 100.0f}, {8, 5, 7, -100.0f}, {4, 2, 5, 50.0f}, {4, 2, 3, -50.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << ", row " << c.neighbour);
        TearDown();
        SetUp();
        StartBoard(180, 170);
        ASSERT_TRUE(RunUntilFinished());
        auto* row = view->CellsList()[static_cast<std::size_t>(c.neighbour)].get();
        const float before = row->transform()->localPosition().y;
        view->Replace(c.from, c.to, 1.0f, nullptr);  // a slow scroll holds the lifted rows
        RunSeconds(view->getDuration + 2 * kFrame);
        EXPECT_NEAR(row->transform()->localPosition().y - before, c.shift, 0.01f);
    }
}

}  // namespace
