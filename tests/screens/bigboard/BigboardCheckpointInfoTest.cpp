/*
 * Drives a checkpoint through its progress fill and checks what follows: the league-reached event,
 * the gem reward, the stored progress, the road sprites and the price label. Laid builds the map
 * and returns one checkpoint; FillProgress then starts work that later frames carry out, so the
 * tests run the engine until the end event has been counted. The handlers keep each proceed value
 * with its frame number, which turns the waits into frame counts at 60 frames a second. Stored
 * progress has to be written before Laid, because laying the road reads it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/CustomPrefs.h"
#include "platform/core/Debug.h"
#include "screens/BigboardFixture.h"

using namespace engine;

namespace screenstest {
namespace {

class BigboardCheckpointInfoTest : public BigboardFixture {
protected:
    void SetUp() override {
        BigboardFixture::SetUp();
        // The event belongs to the class, not to one checkpoint, so this single subscription hears
        // whichever checkpoint is filled. TearDown removes the same object and method pair before
        // the base class takes its world down.
        BigboardCheckpointInfo::OnLeagueReachingProceed() += {this, &BigboardCheckpointInfoTest::OnProceed};
    }
    void TearDown() override {
        BigboardCheckpointInfo::OnLeagueReachingProceed() -= {this, &BigboardCheckpointInfoTest::OnProceed};
        BigboardFixture::TearDown();
    }
    void OnProceed(bool value) { proceed.push_back({value, engine::Time::frameCount()}); }
    void OnEnd(BigboardCheckpointInfo*) { ++ends; }

    // Initialises the whole map, not just the wanted checkpoint, since a road is measured to the
    // neighbouring checkpoint. The end handler goes on the returned checkpoint alone, so ends
    // counts its fills and no others. An unknown key makes at() throw.
    BigboardCheckpointInfo* Laid(const char* key) {
        MakeMap(false);
        for (auto& [name, checkpoint] : checkpoints) checkpoint->Initialize();
        BigboardCheckpointInfo* checkpoint = checkpoints.at(key);
        checkpoint->OnFillingEnd += {this, &BigboardCheckpointInfoTest::OnEnd};
        return checkpoint;
    }

    struct Proceed {
        bool value;
        int frame;
    };
    std::vector<Proceed> proceed;
    int ends = 0;
};

TEST_F(BigboardCheckpointInfoTest, AFirstFillReachesTheLeagueThenASecondOnlyFills) {
    BigboardCheckpointInfo* checkpoint = Laid("bronze_2_key");
    const int start = Time::frameCount();
    // The new progress can be read as soon as the call returns, and the first proceed event (true)
    // has already fired; the gems, the second event (false) and the sprite's growth are checked
    // after frames have run.
    ASSERT_TRUE(checkpoint->FillProgress(0.4f));
    EXPECT_FLOAT_EQ(checkpoint->CurrentCheckpointProgress(), 0.4f);
    ASSERT_EQ(proceed.size(), 1u);
    EXPECT_TRUE(proceed[0].value);
    ASSERT_TRUE(engine->RunUntil([&] { return ends == 1; }, 600));
    EXPECT_FLOAT_EQ(stats->Gems(), 10.0f);
    ASSERT_EQ(proceed.size(), 2u);
    EXPECT_FALSE(proceed[1].value);
    // One frame, then 0.2 + 0.1 + 0.3 s of waiting (each ending on a frame),
    // then the 0.4 s fill.
    EXPECT_GE((proceed[1].frame - start) / 60.0f, 0.6f);
    // At 60 frames a second the waits come to 36 frames, and up to 4 more are allowed: the first
    // frame, plus one for each of the three waits, which may overrun to the next frame boundary.
    EXPECT_LE((proceed[1].frame - start) / 60.0f, 0.6f + 4.0f / 60.0f);
    EXPECT_NEAR((Time::frameCount() - proceed[1].frame) / 60.0f, 0.4f, 0.05f);
    EXPECT_NEAR(checkpoint->nextCheckpointFillSprite->dimensions().x, 0.4f * kRoadLength, 0.01f);
    EXPECT_FLOAT_EQ(CustomPrefs::GetFloat("checkpoint_current_progress_bronze_2_key"), 0.4f);

    ASSERT_TRUE(checkpoint->FillProgress(0.7f));
    EXPECT_FLOAT_EQ(CustomPrefs::GetFloat("checkpoint_current_progress_bronze_2_key"), 0.7f);  // stored at once
    const int second = Time::frameCount();
    // With the league already reached there are no waits, so the end comes 0.4 s (24 frames, give
    // or take 3) after the call. The event count stays at 2 and the gems at 10, which shows that
    // the reward is paid once.
    ASSERT_TRUE(engine->RunUntil([&] { return ends == 2; }, 600));
    EXPECT_NEAR((Time::frameCount() - second) / 60.0f, 0.4f, 0.05f);
    EXPECT_EQ(proceed.size(), 2u);
    EXPECT_FLOAT_EQ(stats->Gems(), 10.0f);
    EXPECT_NEAR(checkpoint->nextCheckpointFillSprite->dimensions().x, 0.7f * kRoadLength, 0.01f);
}

TEST_F(BigboardCheckpointInfoTest, TheStartIsReachedWithoutGems) {
    BigboardCheckpointInfo* checkpoint = Laid("default_legue");
    ASSERT_TRUE(checkpoint->FillProgress(0.5f));
    EXPECT_FLOAT_EQ(CustomPrefs::GetFloat("checkpoint_current_progress_default_legue"), 0.5f);
    ASSERT_TRUE(engine->RunUntil([&] { return ends == 1; }, 600));
    ASSERT_EQ(proceed.size(), 2u);
    // The start has a shorter pause between its two events: 0.3 s, or 18 frames, against at least
    // 36 for a league that pays gems.
    EXPECT_NEAR((proceed[1].frame - proceed[0].frame) / 60.0f, 0.3f, 0.05f);
    EXPECT_FLOAT_EQ(stats->Gems(), 0.0f);
}

TEST_F(BigboardCheckpointInfoTest, AFillThatDoesNotGrowDoesNothing) {
    CustomPrefs::SetFloat("checkpoint_current_progress_bronze_1_key", 0.5f);
    BigboardCheckpointInfo* checkpoint = Laid("bronze_1_key");
    // A lower value and an equal one are both refused, so progress must strictly grow. The 60
    // frames that follow give a wrongly started fill a full second to show itself through an
    // event.
    EXPECT_FALSE(checkpoint->FillProgress(0.3f));
    EXPECT_FALSE(checkpoint->FillProgress(0.5f));
    engine->RunFrames(60);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(proceed.empty());
    EXPECT_FLOAT_EQ(checkpoint->CurrentCheckpointProgress(), 0.5f);
    checkpoint->SetCurrentCheckpointProgress(0.3f);
    EXPECT_TRUE(log->Contains(LogType::Log, "Can't set progress!"));
    EXPECT_FLOAT_EQ(CustomPrefs::GetFloat("checkpoint_current_progress_bronze_1_key"), 0.5f);
}

// The map runs leftwards, so progress lowers x. The road begins 44 units from this checkpoint's
// centre and stops 44 short of the next one, 400 away: 400 - 44 - 44 = 312 units between progress
// 0 and 1.
TEST_F(BigboardCheckpointInfoTest, TheRoadRunsFromTheRimToTheNextCheckpoint) {
    CustomPrefs::SetFloat("checkpoint_current_progress_bronze_1_key", 0.25f);
    BigboardCheckpointInfo* checkpoint = Laid("bronze_1_key");
    const Vector3 own = checkpoint->CheckpointSpritePosition();
    EXPECT_NEAR(checkpoint->nextCheckpointRoadSprite->dimensions().x, kRoadLength, 0.01f);
    EXPECT_FLOAT_EQ(checkpoint->nextCheckpointRoadSprite->dimensions().y, 125.0f);
    EXPECT_NEAR(checkpoint->nextCheckpointFillSprite->dimensions().x, 0.25f * kRoadLength, 0.01f);
    EXPECT_FLOAT_EQ(checkpoint->nextCheckpointFillSprite->dimensions().y, 50.0f);
    EXPECT_NEAR(checkpoint->nextCheckpointRoadSprite->transform()->position().x, own.x - 44.0f, 0.01f);
    EXPECT_NEAR(checkpoint->PositionWithProgress(0.0f).x, own.x - 44.0f, 0.01f);
    EXPECT_NEAR(checkpoint->PositionWithProgress(1.0f).x, own.x - 400.0f + 44.0f, 0.01f);
    EXPECT_NEAR(checkpoint->LastProgressPosition().x, own.x - 44.0f - 0.25f * kRoadLength, 0.01f);
}

TEST_F(BigboardCheckpointInfoTest, TheLastCheckpointHasNoRoad) {
    BigboardCheckpointInfo* checkpoint = Laid("rubin_key");
    EXPECT_FALSE(checkpoint->nextCheckpointRoadSprite->gameObject()->activeSelf());
    EXPECT_FALSE(checkpoint->nextCheckpointFillSprite->gameObject()->activeSelf());
    // With no next checkpoint there is nothing to interpolate towards, so the result is the zero
    // vector, not the checkpoint's own position.
    EXPECT_EQ(checkpoint->PositionWithProgress(0.5f), Vector3::zero());
}

TEST_F(BigboardCheckpointInfoTest, ThePriceLabelShowsTheWholeGems) {
    // The reward has to be changed before Initialize, which fills in the label. 25.9 tells
    // truncation from rounding: rounding would show 26.
    leagues->leagues[1].leagueGemsReward = 25.9f;
    GameObject* go = GameObject::Create("Priced");
    auto* checkpoint = go->AddComponent<BigboardCheckpointInfo>();
    checkpoint->leagueKey = "bronze_2_key";
    checkpoint->priceLabelTextMesh = GameObject::Create("Price")->AddComponent<SpriteTextMesh>();
    checkpoint->Initialize();
    EXPECT_EQ(checkpoint->priceLabelTextMesh->Text(), "25");
}

TEST_F(BigboardCheckpointInfoTest, AnUnknownLeagueActsAsTheStart) {
    GameObject* go = GameObject::Create("Unknown");
    auto* checkpoint = go->AddComponent<BigboardCheckpointInfo>();
    checkpoint->leagueKey = "no_such_key";
    const League& league = checkpoint->AttachedLeague();
    EXPECT_EQ(league.leagueKey, "default_legue");
    EXPECT_EQ(league.leagueIndex, -1);
    EXPECT_EQ(league.distanceForReach, 0.0f);
    EXPECT_EQ(league.leagueGemsReward, 0.0f);
}

}  // namespace
}  // namespace screenstest
