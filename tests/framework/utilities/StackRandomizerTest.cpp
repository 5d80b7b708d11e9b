/*
 * Checks a random index picker that remembers its latest picks and draws from the candidates left
 * over. Each test collects a run of picks and judges the sequence; a fixed seed or source in
 * engine::Random makes the runs repeatable where order matters.
 */
#include <set>
#include <stdexcept>
#include <vector>

#include "framework/utilities/StackRandomizer.h"
#include "support/EngineTest.h"

namespace {

class StackRandomizerTest : public testsupport::EngineTest {};

TEST_F(StackRandomizerTest, NoRepeatWithinTheStackWindow) {
    engine::Random::InitState(42);
    StackRandomizer randomizer(5, 2);
    std::vector<int> picks;
    for (int i = 0; i < 300; ++i) picks.push_back(randomizer.GetRandomIndex());
    for (std::size_t i = 2; i < picks.size(); ++i) {
        const std::set<int> window{picks[i - 2], picks[i - 1], picks[i]};
        EXPECT_EQ(window.size(), 3u) << "at " << i;
    }
    for (int p : picks) {
        EXPECT_GE(p, 0);
        EXPECT_LT(p, 5);
    }
}

TEST_F(StackRandomizerTest, StackSizeIsCappedSoOneCandidateStaysFree) {
    engine::Random::InitState(3);
    StackRandomizer randomizer(3, 10);
    EXPECT_EQ(randomizer.StackSize(), 2);
    std::vector<int> picks;
    for (int i = 0; i < 30; ++i) picks.push_back(randomizer.GetRandomIndex());
    // Two of the three candidates are blocked, so each pick after the first two is forced and the
    // opening order repeats with period 3.
    for (std::size_t i = 3; i < picks.size(); ++i) EXPECT_EQ(picks[i], picks[i - 3]) << "at " << i;
    EXPECT_EQ((std::set<int>(picks.begin(), picks.begin() + 3)), (std::set<int>{0, 1, 2}));
}

TEST_F(StackRandomizerTest, StartValueShiftsTheCandidatesAndOneCandidateAlwaysRepeats) {
    StackRandomizer shifted(10, 2, 1);
    std::set<int> seen;
    for (int i = 0; i < 50; ++i) seen.insert(shifted.GetRandomIndex());
    EXPECT_EQ(seen, (std::set<int>{10, 11}));

    // Start value 7, one candidate, stack size 5: the cap gives 1 - 1 = 0, so 7 may follow itself.
    StackRandomizer single(7, 1, 5);
    EXPECT_EQ(single.StackSize(), 0);
    EXPECT_EQ(single.GetRandomIndex(), 7);
    EXPECT_EQ(single.GetRandomIndex(), 7);

    EXPECT_THROW(StackRandomizer(0, 1), std::invalid_argument);
}

TEST_F(StackRandomizerTest, PicksAmongFreeCandidatesInCandidateOrder) {
    // A source of 0 makes every draw take the first free candidate.
    engine::Random::SetSource([] { return 0u; });
    StackRandomizer randomizer(4, 2);
    std::vector<int> picks;
    for (int i = 0; i < 6; ++i) picks.push_back(randomizer.GetRandomIndex());
    // After 0, 1, 2 the stack holds 1 and 2, so 0 is the first free candidate again and 3 is never
    // reached.
    EXPECT_EQ(picks, (std::vector<int>{0, 1, 2, 0, 1, 2}));
}

}  // namespace
