/*
 * Follows single sound objects from Play through fades, pauses and stops until they are handed
 * back to the pool. Each test plays an item from the fixture's library, runs a counted number of
 * frames and then reads the source's volume or the object's state. The clock follows the frames,
 * sixty to a second, so frame counts stand for exact times, with a few to spare around each limit.
 * The time scale is shared engine state, which several tests set to 0 to tell game time from real
 * time.
 */
#include "audio/SingleSoundObject.h"
#include "platform/pool/ObjectPoolController.h"
#include "tests/audio/AudioFixture.h"

using audiotest::AudioFixture;

namespace {

// Sets up two items: "long" lasts ten seconds and so does not end by itself in these tests, while
// "short" ends after 0.1 second, about six frames.
class SoundObjectTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        auto& c = AddCategory("InGame");
        AddItem(c, "long", 1, 10.0);
        AddItem(c, "short", 1, 0.1);
    }
    // An unchecked cast, good only for objects made from a template whose component is a
    // SingleSoundObject.
    static float SourceVolume(SoundObject* so) { return static_cast<SingleSoundObject*>(so)->Source()->volume(); }
    // A handed-back object is switched off, not destroyed, so its pointer can still be asked after
    // the stop.
    static bool Parked(SoundObject* so) { return !so->gameObject()->activeSelf(); }
};

TEST_F(SoundObjectTest, PlayWithoutFadeStartsAtFullVolume) {
    SoundObject* so = SoundsManager::Play("long");
    so->SetVolume(0.5f);
    engine->RunFrame();
    EXPECT_TRUE(so->IsPlaying());
    EXPECT_FLOAT_EQ(SourceVolume(so), 0.5f);
}

// Sixty frames are one second of a two-second fade, so the volume is 0.5. Sixty more at time scale
// 0 leave it there, and 70 at normal speed cover the other second with ten to spare.
TEST_F(SoundObjectTest, FadeInRisesOnGameTimeAndHoldsWhileTimeStands) {
    SoundObject* so = SoundsManager::Play("long");
    so->Play(0, 2);
    engine->RunFrame();
    EXPECT_NEAR(SourceVolume(so), 0.0f, 1e-4f);
    engine->RunFrames(60);  // 1 s
    EXPECT_NEAR(SourceVolume(so), 0.5f, 0.02f);
    engine::Time::SetTimeScale(0);
    engine->RunFrames(60);
    EXPECT_NEAR(SourceVolume(so), 0.5f, 0.02f);
    engine::Time::SetTimeScale(1);
    engine->RunFrames(70);
    EXPECT_NEAR(SourceVolume(so), 1.0f, 0.02f);
}

// Halfway through the one-second fade the volume is 0.5 and the object still active, which shows
// that Stop(0) did not cut it short. After 63 frames the fade is over and the object is back in
// the pool.
TEST_F(SoundObjectTest, StopFadesOutThenHandsBackOnce) {
    SoundObject* so = SoundsManager::Play("long");
    engine->RunFrames(2);
    so->Stop(1);
    so->Stop(0);  // ignored: already stopping
    engine->RunFrames(30);
    EXPECT_NEAR(SourceVolume(so), 0.5f, 0.02f);
    EXPECT_FALSE(Parked(so));
    engine->RunFrames(33);
    EXPECT_TRUE(Parked(so));
}

// The one-second fade asked for is skipped when the object is paused: it stops within the call and
// is parked one frame later.
TEST_F(SoundObjectTest, StopOfAPausedObjectIsImmediate) {
    SoundObject* so = SoundsManager::Play("long");
    engine->RunFrame();
    so->Pause(true, "a", 0);
    engine->RunFrames(3);
    ASSERT_TRUE(so->IsPaused());
    so->Stop(1);
    EXPECT_FALSE(so->IsPlaying());
    engine->RunFrame();
    EXPECT_TRUE(Parked(so));
}

// Each pause is held under its source's name. Lifting "never", which holds none, changes nothing,
// and lifting "a" leaves "b" still holding.
TEST_F(SoundObjectTest, PauseSourcesMustAllBeGoneToResume) {
    SoundObject* so = SoundsManager::Play("long");
    engine->RunFrame();
    so->Pause(true, "a", 0);
    so->Pause(true, "b", 0);
    engine->RunFrames(3);
    ASSERT_TRUE(so->IsPaused());
    so->Pause(false, "never", 0);
    so->Pause(false, "a", 0);
    engine->RunFrames(3);
    EXPECT_TRUE(so->IsPaused());
    so->Pause(false, "b", 0);
    engine->RunFrames(3);
    EXPECT_FALSE(so->IsPaused());
    EXPECT_TRUE(so->IsPlaying());
}

// Pauses and resumes do not wait for game time: without a fade they act at
// once, and their fades run on real time while the game is paused.
TEST_F(SoundObjectTest, APauseActsWhileTheGameIsPaused) {
    SoundObject* so = SoundsManager::Play("long");
    engine->RunFrame();
    engine::Time::SetTimeScale(0);
    so->Pause(true, "a", 0);
    EXPECT_TRUE(so->IsPaused());
    so->Pause(false, "a", 0);
    EXPECT_FALSE(so->IsPaused());
    so->Pause(true, "a", 0.1f);
    // With a fade, the object counts as paused only when the fade has run out: 0.1 second is about
    // six frames, and twelve are run.
    EXPECT_FALSE(so->IsPaused());
    engine->RunFrames(12);
    EXPECT_TRUE(so->IsPaused());
    so->Pause(false, "a", 0.1f);
    engine->RunFrames(12);
    EXPECT_FALSE(so->IsPaused());
    engine::Time::SetTimeScale(1);
}

// A waiting object is neither finished nor handed back, whatever its delay.
TEST_F(SoundObjectTest, ADelayedStartWaitsAliveOnRealTime) {
    for (float delay : {0.0f, 0.5f}) {
        SCOPED_TRACE(delay);
        SoundObject* so = SoundsManager::Play("long");
        so->Play(delay, 0);
        engine::Time::SetTimeScale(0);  // real time runs on
        // A delay of 0.5 second is thirty frames: after 20 the object still waits, after 35 it
        // plays. With no delay it is checked before any frame and again after one.
        engine->RunFrames(delay > 0 ? 20 : 0);
        EXPECT_FALSE(Parked(so));
        EXPECT_FALSE(so->IsFinish());
        engine->RunFrames(delay > 0 ? 15 : 1);
        EXPECT_TRUE(so->IsPlaying());
        EXPECT_FALSE(Parked(so));
        engine::Time::SetTimeScale(1);
        // Hands the object back before the next delay is tried, so that pass does not begin with
        // an old sound playing.
        so->Stop(0);
        engine->RunFrame();
    }
}

// The clip lasts about six frames, so it still plays after three and is parked after nine.
TEST_F(SoundObjectTest, AClipThatEndsFinishesTheObject) {
    SoundObject* so = SoundsManager::Play("short");
    engine->RunFrames(3);
    EXPECT_TRUE(so->IsPlaying());
    engine->RunFrames(6);
    EXPECT_TRUE(Parked(so));
}

// A pooled object taken again after a stop obeys Stop and Pause.
TEST_F(SoundObjectTest, AReusedObjectCanBeStoppedAgain) {
    SoundObject* first = SoundsManager::Play("long");
    engine->RunFrame();
    first->Stop(0);
    engine->RunFrame();
    ASSERT_TRUE(Parked(first));
    SoundObject* again = SoundsManager::Play("long");
    // Makes sure the pool really gave back the same object; with a new one the checks below would
    // prove nothing about reuse.
    ASSERT_EQ(again, first);
    EXPECT_FALSE(again->IsStopped());
    engine->RunFrame();
    ASSERT_TRUE(again->IsPlaying());
    again->Pause(true, "a", 0);
    engine->RunFrames(3);
    EXPECT_TRUE(again->IsPaused());
    again->Stop(0);
    EXPECT_TRUE(again->IsStopped());
    engine->RunFrame();
    EXPECT_TRUE(Parked(again));
}

// The ten-second clip is cut at playingDuration: half a second is thirty frames, and 33 have run
// by the last check. The category's volume is changed in between and reaches the source within one
// frame.
TEST_F(SoundObjectTest, LifetimeLimitAndCategoryVolumeReachPlayingObjects) {
    SoundObject* so = SoundsManager::Play("long");
    so->playingDuration = 0.5f;
    engine->RunFrames(2);
    manager->GetCategory("InGame")->SetVolume(0.25f);
    engine->RunFrame();
    EXPECT_FLOAT_EQ(so->MasterVolume(), 0.25f);
    EXPECT_FLOAT_EQ(SourceVolume(so), 0.25f);
    engine->RunFrames(30);
    EXPECT_TRUE(Parked(so));
}

// The overlap comes at 0.5 second, about frame 30, and starts a second instance while the first
// fades out for 0.2 second; at frame 33 both count. By frame 53 the first is gone, and the second,
// some 23 frames old, has not reached its own overlap, so one remains.
TEST_F(SoundObjectTest, OverlapRestartsOncePerInstance) {
    SoundItem* item = manager->GetAudioItem("long");
    item->OverlapTime = 0.5f;
    item->Loop = SoundLoopMode::LoopSubitem;
    item->subItems[0].FadeOut = 0.2f;
    SoundObject* first = SoundsManager::Play("long");
    engine->RunFrames(33);
    EXPECT_TRUE(first->IsStopped());
    EXPECT_EQ(SoundsManager::GetPlayingAudioObjects("long", false).size(), 2u);
    engine->RunFrames(20);
    EXPECT_TRUE(Parked(first));
    EXPECT_EQ(SoundsManager::GetPlayingAudioObjects("long", false).size(), 1u);
}

// Sets Elapsed by hand, so no clock is involved. One second into a two-second fade-in gives 0.5;
// the fade-out starts from that, so half of it leaves 0.25. Past its end the value stays at 0 and
// does not go negative.
TEST_F(SoundObjectTest, FaderShapes) {
    SoundFader f;
    EXPECT_FLOAT_EQ(f.Fade(), 1.0f);
    f.FadeIn(2);
    f.Elapsed = 1;
    EXPECT_FLOAT_EQ(f.Fade(), 0.5f);
    EXPECT_TRUE(f.IsFading());
    f.FadeOut(1);  // from where the fade stands
    EXPECT_FLOAT_EQ(f.initialValue, 0.5f);
    f.Elapsed = 0.5f;
    EXPECT_FLOAT_EQ(f.Fade(), 0.25f);
    f.Elapsed = 3;
    EXPECT_FLOAT_EQ(f.Fade(), 0.0f);
    f.Reset();
    EXPECT_FLOAT_EQ(f.Fade(), 1.0f);
}

}  // namespace
