/*
 * Plays the league board from a prepared set of stored settings and a run's distance until it
 * reports that it has appeared, then checks what it left behind: league progress, gems paid, the
 * last league's key and the place of the flag. A test writes the settings first, builds the board
 * with MakeMap, calls ShowBigboard and steps the engine until appearCount grows. The table cases
 * check the end state of single runs, and the tests after them cover repeated runs, odd data and
 * timing. The last group reads the settings file itself while the show is still going on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/CustomPrefs.h"
#include "platform/core/Object.h"
#include "platform/prefs/PlayerPrefs.h"
#include "screens/BigboardFixture.h"

using namespace engine;

namespace screenstest {
namespace {

// The settings key of one league's progress, as in "checkpoint_current_progress_bronze_1_key". The
// tests use it both to prepare a state and to read the result, through CustomPrefs or from the
// file.
std::string ProgressKey(const std::string& league) { return "checkpoint_current_progress_" + league; }

// What stands in the stored settings before a run.
struct Stored {
    // The longest distance before this run. It goes to the statistics, not to the settings keys
    // written beside it.
    float best = 0.0f;
    std::string key;  // empty: never stored
    std::map<std::string, float> progress;
    bool firstTime = true;
};

// One run: the state before it, its distance and the state expected once the board has appeared.
struct MapCase {
    const char* name;
    Stored before;
    float distance;
    std::string key;                        // "last_reached_league_key" afterwards
    std::map<std::string, float> progress;  // every checkpoint not named holds 0
    // The total after the show. The cases start with no gems even where leagues are already
    // reached, so this is exactly what the show itself pays.
    float gems;
    std::string flagLeague;  // the flag stands on this league's road ...
    float flagProgress;      // ... at this fraction, or on its circle for "rubin_key"
};

// Bronze 2 half covered at 450. The case that runs 540 from here expects 0.8, so 90 more is 0.3 of
// the road: the league is 300 long and spans 300 to 600.
const Stored kMidway{
    450.0f, "bronze_2_key", {{"default_legue", 1}, {"bronze_1_key", 1}, {"bronze_2_key", 0.5f}}, false};
const Stored kInBronze1{200.0f, "bronze_1_key", {{"default_legue", 1}, {"bronze_1_key", 0.5f}}, false};
// Silver 1 at 0.25 for 700. A later test gets 0.5 for 800, so 100 is a quarter of its road, which
// spans 600 to 1000.
const Stored kInSilver{700.0f,
                       "silver_1_key",
                       {{"default_legue", 1}, {"bronze_1_key", 1}, {"bronze_2_key", 1}, {"silver_1_key", 0.25f}},
                       false};
// The last league's progress does not grow with distance: runs of 1200 and 1500 both leave it at
// MINIMUM_REACHED_PROGRESS.
const Stored kAtTheTop{1200.0f,
                       "rubin_key",
                       {{"default_legue", 1},
                        {"bronze_1_key", 1},
                        {"bronze_2_key", 1},
                        {"silver_1_key", 1},
                        {"rubin_key", BigboardMap::MINIMUM_REACHED_PROGRESS}},
                       false};

// Stored progress follows the best distance while the flag follows the run. In ShorterThanTheBest
// a run of 200 after a best of 450 changes no progress and pays nothing, yet the flag stands
// halfway along bronze 1. Gems come only for leagues newly reached: going from bronze 1 to silver
// 1 pays 10 + 20 = 30, without bronze 1's 5.
const MapCase kMapCases[] = {
    {"FirstMapWithinTheStart", {}, 50.0f, "default_legue", {{"default_legue", 0.5f}}, 0.0f, "default_legue", 0.5f},
    {"FirstMapReachingALeague",
     {},
     200.0f,
     "bronze_1_key",
     {{"default_legue", 1}, {"bronze_1_key", 0.5f}},
     5.0f,
     "bronze_1_key",
     0.5f},
    {"ShorterThanTheBest", kMidway, 200.0f, "bronze_2_key", kMidway.progress, 0.0f, "bronze_1_key", 0.5f},
    {"BestWithinOneLeague",
     kMidway,
     540.0f,
     "bronze_2_key",
     {{"default_legue", 1}, {"bronze_1_key", 1}, {"bronze_2_key", 0.8f}},
     0.0f,
     "bronze_2_key",
     0.8f},
    {"TwoLeaguesPassed",
     kInBronze1,
     700.0f,
     "silver_1_key",
     {{"default_legue", 1}, {"bronze_1_key", 1}, {"bronze_2_key", 1}, {"silver_1_key", 0.25f}},
     30.0f,
     "silver_1_key",
     0.25f},
    {"TheLastLeague", kInSilver, 1200.0f, "rubin_key", kAtTheTop.progress, 50.0f, "rubin_key", 0.0f},
    {"PastTheLastLeague", kAtTheTop, 1500.0f, "rubin_key", kAtTheTop.progress, 0.0f, "rubin_key", 0.0f},
};

class BigboardMapRuns : public BigboardFixture, public ::testing::WithParamInterface<MapCase> {
protected:
    // Writes a state before the map is built. An empty league key and a true firstTime write
    // nothing, so those settings stay absent as they would be before a first show.
    void Store(const Stored& s) {
        stats->SetMaxDistance(s.best);
        if (!s.key.empty()) CustomPrefs::SetString("last_reached_league_key", s.key);
        for (const auto& [league, value] : s.progress) CustomPrefs::SetFloat(ProgressKey(league), value);
        if (!s.firstTime) CustomPrefs::SetBool("is_first_time_bigboard_shown", false);
    }
};

TEST_P(BigboardMapRuns, FillsPaysStoresAndPlacesTheFlag) {
    const MapCase& c = GetParam();
    Store(c.before);
    MakeMap();
    map->ShowBigboard({1000, 0, 0}, c.distance);
    ASSERT_TRUE(RunUntilAppeared());
    engine->RunFrames(30);  // nothing more happens after the flag

    // Exactly one appearance, even after the extra 30 frames: a second event from a late step of
    // the show would be counted here.
    EXPECT_EQ(appearCount, 1);
    EXPECT_EQ(CustomPrefs::GetString("last_reached_league_key"), c.key);
    // Goes over the fixture's whole set of checkpoints, not just the leagues the case names, so
    // progress written to the wrong league is caught as well.
    for (const auto& [league, checkpoint] : checkpoints) {
        const auto it = c.progress.find(league);
        const float expected = it == c.progress.end() ? 0.0f : it->second;
        EXPECT_NEAR(CustomPrefs::GetFloat(ProgressKey(league)), expected, 1e-4f) << league;
        // The tolerance above would let a stored value below 1e-4 pass for zero. Whether a league
        // counts as reached hangs on its progress being above zero, so the sign is compared on its
        // own.
        EXPECT_EQ(CustomPrefs::GetFloat(ProgressKey(league)) > 0.0f, expected > 0.0f) << league;
    }
    EXPECT_FLOAT_EQ(stats->Gems(), c.gems);
    EXPECT_FALSE(BigboardMap::IsFirstTimeBigboardShown());

    BigboardCheckpointInfo* flagged = checkpoints.at(c.flagLeague);
    // On the last league the flag stands on the checkpoint's circle instead of along a road, so
    // flagProgress goes unused there.
    const Vector3 flag = c.flagLeague == "rubin_key" ? flagged->CheckpointSpritePosition()
                                                     : flagged->PositionWithProgress(c.flagProgress);
    const Vector3 label = map->distanceLabelParentTransform->position();
    EXPECT_NEAR(label.x, flag.x, 0.01f);
    // The label hangs below the flag's point by a fixed offset, and shares its x.
    EXPECT_NEAR(label.y, flag.y - BigboardMap::DISTANCE_LABEL_Y_OFFSET, 0.01f);
    EXPECT_TRUE(map->distanceLabelParentTransform->gameObject()->activeSelf());
}

// Test names come from the case's name field, so each must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Runs, BigboardMapRuns, ::testing::ValuesIn(kMapCases),
                         [](const auto& info) { return std::string(info.param.name); });

using BigboardMapTest = BigboardFixture;

// Two maps over the same settings. The first run passes bronze 1, bronze 2 and silver 1; the
// second goes further within silver 1, so its progress rises from 0.25 to 0.5 while the gems stay
// at 35.
TEST_F(BigboardMapTest, EachLeagueIsPaidOnceOverRuns) {
    MakeMap();
    map->ShowBigboard({0, 0, 0}, 700.0f);
    ASSERT_TRUE(RunUntilAppeared());
    EXPECT_FLOAT_EQ(stats->Gems(), 5.0f + 10.0f + 20.0f);
    stats->SetMaxDistance(700.0f);  // as the level does after the show
    Object::DestroyImmediate(map->gameObject());
    // These entries belong to the map just destroyed, so they are dropped before the next one is
    // built.
    checkpoints.clear();

    MakeMap();
    map->ShowBigboard({0, 0, 0}, 800.0f);
    // The count carries on from the first map, so the second appearance is the one that makes it
    // 2.
    ASSERT_TRUE(engine->RunUntil([&] { return appearCount == 2; }, 3600));
    EXPECT_FLOAT_EQ(stats->Gems(), 35.0f);
    EXPECT_NEAR(CustomPrefs::GetFloat(ProgressKey("silver_1_key")), 0.5f, 1e-4f);
}

// 987.6 must give 987: rounding to the nearest would show 988.
TEST_F(BigboardMapTest, TheLabelShowsTheDistanceRoundedDown) {
    MakeMap(false);
    map->ShowBigboard({0, 0, 0}, 987.6f);
    ASSERT_TRUE(RunUntilAppeared());
    EXPECT_EQ(map->distanceTextMesh->Text(), "987 英尺");
}

// A stored league whose progress is ahead of the run's (data out of step)
// starts no fill; the map must end the fill itself.
TEST_F(BigboardMapTest, AppearsWhenTheFillDoesNotGrow) {
    // By distance, 450 is 0.5 of bronze 2, below the stored 0.9. The stored value must stay, not
    // drop to the run's.
    stats->SetMaxDistance(400.0f);
    CustomPrefs::SetString("last_reached_league_key", "bronze_2_key");
    CustomPrefs::SetFloat(ProgressKey("bronze_2_key"), 0.9f);
    CustomPrefs::SetBool("is_first_time_bigboard_shown", false);
    MakeMap();
    map->ShowBigboard({0, 0, 0}, 450.0f);
    ASSERT_TRUE(RunUntilAppeared());
    EXPECT_FLOAT_EQ(CustomPrefs::GetFloat(ProgressKey("bronze_2_key")), 0.9f);
    EXPECT_EQ(appearCount, 1);
}

// Two ways in which the board's movement cannot take its usual course. In both the show must still
// reach its appearance, and in the first the gems for three leagues must still be paid.
TEST_F(BigboardMapTest, AppearsWithoutAPositionizerOrAtZeroVelocity) {
    MakeMap(false);
    map->ShowBigboard({0, 0, 0}, 700.0f);
    ASSERT_TRUE(RunUntilAppeared());
    EXPECT_FLOAT_EQ(stats->Gems(), 35.0f);
    Object::DestroyImmediate(map->gameObject());
    checkpoints.clear();

    stats->SetMaxDistance(700.0f);
    MakeMap();
    // At zero speed a move or fill that waits to cover its distance would never end, so the
    // appearance must not depend on it.
    map->reachedStateMovingVelocity = 0.0f;
    map->newProgressMovingVelocity = 0.0f;
    map->ShowBigboard({0, 0, 0}, 900.0f);
    EXPECT_TRUE(engine->RunUntil([&] { return appearCount == 2; }, 3600));
}

TEST_F(BigboardMapTest, AppearsWithNoCheckpoints) {
    MakeMap();
    // Emptied after the map is built and before it is shown, so the show has no league to fill or
    // to place the flag on.
    map->checkPointInfo.clear();
    map->ShowBigboard({0, 0, 0}, 300.0f);
    EXPECT_TRUE(RunUntilAppeared());
}

TEST_F(BigboardMapTest, TheBoardShowsItsContentAfterADelayAndTheFlagLast) {
    MakeMap();
    map->ShowBigboard({250, 0, 0}, 50.0f);
    EXPECT_EQ(map->transform()->position().x, 250.0f);
    EXPECT_FALSE(map->contentRootBone->activeSelf());
    EXPECT_FALSE(map->distanceLabelParentTransform->gameObject()->activeSelf());
    // Eight frames at 60 a second are about 0.13 s, enough to pass the delay but too early for the
    // appearance.
    engine->RunFrames(8);  // past 0.1 s
    EXPECT_TRUE(map->contentRootBone->activeSelf());
    EXPECT_EQ(appearCount, 0);
    ASSERT_TRUE(RunUntilAppeared());
}

// The settings file on disk is what a quit leaves behind.
class BigboardMapOnDisk : public BigboardFixture {
protected:
    // Saved settings now go to the real file, which OnDisk reads back.
    void SetUp() override {
        BigboardFixture::SetUp();
        PlayerPrefs::SetInMemory(false);
    }
    // Reads the file afresh on each call into a map from key to value. A file that is absent or
    // does not parse gives an empty map: parsing is told not to throw, and its discarded result is
    // not an object. An entry's value is taken from whichever of the three type names it holds.
    std::map<std::string, nlohmann::json> OnDisk() const {
        std::map<std::string, nlohmann::json> values;
        std::ifstream in(PlayerPrefs::filePath());
        if (!in) return values;
        const nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
        if (!file.is_object()) return values;
        for (const auto& entry : file["entries"]) {
            for (const char* kind : {"int", "float", "string"}) {
                if (entry.contains(kind)) values[entry["key"].get<std::string>()] = entry[kind];
            }
        }
        return values;
    }
};

// At every frame of a show that passes two leagues, the gems on disk are
// those of the leagues reached on disk, and the stored last league is one of
// them: a quit at any moment loses no league's gems.
TEST_F(BigboardMapOnDisk, GemsReachesAndTheLastLeagueAreFlushedTogether) {
    stats->SetMaxDistance(200.0f);
    CustomPrefs::SetString("last_reached_league_key", "bronze_1_key");
    CustomPrefs::SetFloat(ProgressKey("default_legue"), 1.0f);
    CustomPrefs::SetFloat(ProgressKey("bronze_1_key"), 0.5f);
    CustomPrefs::SetBool("is_first_time_bigboard_shown", false);
    stats->SetGems(5.0f);  // bronze 1's, paid when it was reached
    // Puts the starting state on disk before the first frame, since the loop below already expects
    // the key and the gems there.
    CustomPrefs::Save();
    MakeMap();
    map->ShowBigboard({0, 0, 0}, 700.0f);
    int checkedFrames = 0;
    std::vector<float> gemSteps;
    for (int frame = 0; frame < 3600 && appearCount == 0; ++frame) {
        engine->RunFrames(1);
        auto disk = OnDisk();
        float paid = 0.0f;
        // Adds up what the leagues reached on disk are worth. With bronze 1 alone that is 5; once
        // bronze 2 has progress it is 15, and the gems in the same file must already say so.
        for (const auto& row : kLadder) {
            auto it = disk.find(ProgressKey(row.key));
            if (it != disk.end() && it->second.get<float>() > 0.0f) paid += row.gems;
        }
        const float gems = disk.count("gems_count") ? disk["gems_count"].get<float>() : 0.0f;
        ASSERT_FLOAT_EQ(gems, paid) << "frame " << frame;
        const std::string key = disk["last_reached_league_key"].get<std::string>();
        ASSERT_GT(disk[ProgressKey(key)].get<float>(), 0.0f) << key;
        // Keeps only the changes, so the list ends as 5, 15, 35: one step per league, and no
        // single jump from 5 to 35.
        if (gemSteps.empty() || gemSteps.back() != gems) gemSteps.push_back(gems);
        ++checkedFrames;
    }
    EXPECT_EQ(appearCount, 1);
    EXPECT_EQ(gemSteps, (std::vector<float>{5.0f, 15.0f, 35.0f}));
    const auto disk = OnDisk();
    EXPECT_EQ(disk.at("last_reached_league_key"), "silver_1_key");
    EXPECT_NEAR(disk.at(ProgressKey("silver_1_key")).get<float>(), 0.25f, 1e-4f);
    // Shows that the loop watched more than a second of the show, so the checks inside it did not
    // pass merely by hardly running.
    EXPECT_GT(checkedFrames, 60);
}

// The flag changes in memory first. On the frame where that is seen the file must not hold it yet,
// while the league and its progress must be on disk by the time the board has appeared.
TEST_F(BigboardMapOnDisk, TheFirstTimeFlagIsNotFlushed) {
    MakeMap();
    map->ShowBigboard({0, 0, 0}, 50.0f);
    ASSERT_TRUE(engine->RunUntil([] { return !BigboardMap::IsFirstTimeBigboardShown(); }, 600));
    EXPECT_EQ(OnDisk().count("is_first_time_bigboard_shown"), 0u);
    ASSERT_TRUE(RunUntilAppeared());
    EXPECT_EQ(OnDisk().at("last_reached_league_key"), "default_legue");
    EXPECT_NEAR(OnDisk().at(ProgressKey("default_legue")).get<float>(), 0.5f, 1e-4f);
}

}  // namespace
}  // namespace screenstest
