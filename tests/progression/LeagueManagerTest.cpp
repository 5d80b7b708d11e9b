/*
 * Checks how a distance becomes a current league, a next league, stored flags and analytics
 * events, and how the goal distance is chosen. Two more tests parse fake player text for the
 * league and rank managers from the test data folder. The last test switches to the game's own
 * assets and matches each league's bat against the catalogue, so it fails on bad content as well
 * as on bad code.
 */
#include <string>
#include <vector>

#include "SourcePaths.h"
#include "flight/GameManager.h"
#include "framework/CustomPrefs.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/device/Analytics.h"
#include "platform/resources/Template.h"
#include "progression/BitManager.h"
#include "progression/LeagueKeys.h"
#include "progression/LeagueManager.h"
#include "progression/RankManager.h"
#include "progression/StatisticsManager.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class LeagueManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The parsing tests name their text assets without a folder, so the data path has to be
        // set before a manager is built.
        Application::SetDataPath(std::string(GAME_TEST_DATA_DIR) + "/progression/data");
        stats = GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
    }

    static League Make(const char* key, int index, float distance, float coins = 0, BitType bat = BitType::None) {
        League league;
        league.leagueKey = key;
        league.leagueIndex = index;
        league.distanceForReach = distance;
        league.leagueCoinsReward = coins;
        league.bitType = bat;
        return league;
    }
    // The fields are set while the object is inactive, so the manager starts with its leagues and
    // player text in place. The offset of 200 shows up again in the 3200 expected by the distance
    // goal test.
    LeagueManager* MakeManager(std::vector<League> leagues, std::string players = "") {
        GameObject* go = GameObject::Create("Leagues");
        go->SetActive(false);
        auto* manager = go->AddComponent<LeagueManager>();
        manager->leagues = std::move(leagues);
        manager->fakePlayersTextAsset = std::move(players);
        manager->bestDistanceOffset = 200;
        go->SetActive(true);
        return manager;
    }
    // Thresholds of 0, 500 and 1500 leave a distance such as 700 clearly between two leagues. The
    // coins of the first and the bat of the last let a lookup by key prove that it found the right
    // entry.
    LeagueManager* Ladder() {
        return MakeManager({Make(LeagueKeys::BRONZE_1_LEAGYE_KEYS, 0, 0, 100),
                            Make(LeagueKeys::BRONZE_2_LEAGYE_KEYS, 1, 500),
                            Make(LeagueKeys::BRONZE_3_LEAGYE_KEYS, 2, 1500, 0, BitType::Pan)});
    }
    // Collects the numbers in the order the events were sent. An event that lacks the parameter,
    // or holds it as another type than a 64-bit integer, throws here and fails the test.
    static std::vector<std::int64_t> LeagueNumbers() {
        std::vector<std::int64_t> numbers;
        for (const auto& e : Analytics::RecordedEvents()) {
            if (e.name == "league_progress")
                numbers.push_back(std::get<std::int64_t>(e.parameters.at("league_number")));
        }
        return numbers;
    }

    StatisticsManager* stats = nullptr;
};

TEST_F(LeagueManagerTest, ADistanceFlagsEveryLeagueItReachesOnce) {
    Debug::SetDebugBuild(false);  // analytics only leave release builds
    LeagueManager* manager = Ladder();
    EXPECT_EQ(manager->NextLeague()->leagueKey, "bronze_1_key");  // before any check

    // 700 passes the thresholds 0 and 500 but not 1500, so one call flags two leagues. The numbers
    // sent are the league index plus one: indexes 0 and 1 give 1 and 2.
    manager->CheckDistance(700);
    EXPECT_EQ(manager->CurrentLeague()->leagueKey, "bronze_2_key");
    EXPECT_EQ(manager->NextLeague()->leagueKey, "bronze_3_key");
    EXPECT_EQ(LeagueNumbers(), (std::vector<std::int64_t>{1, 2}));
    EXPECT_TRUE(CustomPrefs::GetBool("bronze_1_key"));
    EXPECT_TRUE(CustomPrefs::GetBool("bronze_2_key"));
    EXPECT_FALSE(CustomPrefs::HasKey("bronze_3_key"));

    // The same distance again sends nothing, so the count stays at two.
    manager->CheckDistance(700);
    EXPECT_EQ(LeagueNumbers().size(), 2u);

    // -1 lies below even the first threshold of 0, which leaves no current league and makes the
    // first one next.
    manager->CheckDistance(-1);
    EXPECT_EQ(manager->CurrentLeague(), nullptr);
    EXPECT_EQ(manager->NextLeague()->leagueIndex, 0);
}

TEST_F(LeagueManagerTest, TheDistanceGoalIsTheNextLeagueUntilTheLastIsReached) {
    LeagueManager* manager = Ladder();
    stats->SetMaxDistance(700);
    // The pre-load event makes the manager take up the stored best of 700. The goal is then the
    // 1500 of the next league, not the best plus the offset.
    GameManager::OnGamePreLoad().Invoke();
    EXPECT_TRUE(manager->IsFakeLeague());
    EXPECT_FLOAT_EQ(manager->MaxDistance(), 1500.0f);
    EXPECT_EQ(manager->GetLeague("bronze_3_key")->bitType, BitType::Pan);
    EXPECT_EQ(manager->GetLeague("bronze_1_key")->leagueCoinsReward, 100.0f);
    EXPECT_EQ(manager->GetLeague("nope"), nullptr);

    // Both the stored best and the manager's check have to move: the check passes the last league,
    // and the goal is then built from the stored best, 3000 + 200.
    stats->SetMaxDistance(3000);
    manager->CheckDistance(3000);
    EXPECT_FALSE(manager->IsFakeLeague());
    EXPECT_FLOAT_EQ(manager->MaxDistance(), 3200.0f);  // below the stored best: best + offset
    // A user distance above the stored best is used as it stands: 3500, with no offset added.
    manager->SetBestUserDistance(3500);
    EXPECT_FLOAT_EQ(manager->MaxDistance(), 3500.0f);

    // An empty list has to give a null next league, which callers must expect.
    LeagueManager* none = MakeManager({});
    EXPECT_FALSE(none->IsFakeLeague());
    EXPECT_EQ(none->NextLeague(), nullptr);
}

TEST_F(LeagueManagerTest, FakePlayerLinesAreCheckedFieldByField) {
    LeagueManager* manager = MakeManager({}, "league_players");
    const auto& players = manager->FakePlayers();
    // Stops the test here if the count is off, because the checks below index into the list.
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0].nickname, "Frost");
    EXPECT_EQ(players[0].value.Score, 1200.0f);
    EXPECT_EQ(players[0].countryCode, "NO");
    // An accepted line fills the country in two places, on the player and on its value.
    EXPECT_EQ(players[0].value.CountryCode, "NO");
    EXPECT_TRUE(players[0].userId.empty());
    EXPECT_EQ(players[1].nickname, "Ann \"Ice\" B");
    // The quoted score, the missing fourth field, 12.5, the empty line and
    // the score past 32 bits; the comment line is dropped silently.
    EXPECT_EQ(log->messages(LogType::Error), std::vector<std::string>(5, "CreatePlayer ERROR!!!"));
}

TEST_F(LeagueManagerTest, RankScoresTakeSixtyFourBitValuesAndRanks) {
    GameObject* go = GameObject::Create("Ranks");
    go->SetActive(false);
    auto* ranks = go->AddComponent<RankManager>();
    ranks->fakePlayersTextAsset = "rank_players";
    go->SetActive(true);
    const auto& scores = ranks->FakePlayers();
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores[0].owner, "Owner");
    EXPECT_EQ(scores[0].formattedValue, "12.3k");
    // Nine billion does not fit in 32 bits, signed or unsigned. The league parser above refuses
    // such a score, while this one must keep it.
    EXPECT_EQ(scores[1].value, 9000000000);
    EXPECT_EQ(scores[1].rank, 2);
    EXPECT_FALSE(scores[1].me);
    EXPECT_EQ(log->messages(LogType::Error).size(), 1u);
}

}  // namespace

namespace {

// A league's reward bat is looked up in the bat catalogue when the league is
// reached; a bat the catalogue lacks would be granted as nothing.
TEST_F(LeagueManagerTest, EveryLeagueOfTheGameRewardsNoBatOrACatalogueBat) {
    // Replaces the test data path from SetUp, so that the two prefabs are loaded from the game
    // itself.
    Application::SetDataPath(std::string(GAME_SOURCE_DIR) + "/assets");
    GameObject* bats = Instantiate("Bits/BitManager");
    ASSERT_NE(bats, nullptr);
    auto* catalogue = bats->GetComponentInChildren<BitManager>();
    ASSERT_NE(catalogue, nullptr);
    GameObject* leagues = Instantiate("Progression/LeagueManager");
    ASSERT_NE(leagues, nullptr);
    auto* manager = leagues->GetComponentInChildren<LeagueManager>();
    ASSERT_NE(manager, nullptr);
    // The fixed count keeps the loop below from passing on an empty or shortened list. It has to
    // be raised along with the assets when a league is added.
    ASSERT_EQ(manager->Leagues().size(), 10u);
    for (const League& league : manager->Leagues()) {
        if (league.bitType == BitType::None) continue;
        EXPECT_NE(catalogue->GetBitInfo(league.bitType), nullptr) << league.leagueKey;
    }
}

}  // namespace
