/*
 * Drives AudioSource through the engine's frame loop and checks where playback stands afterwards.
 * Most tests make a source with MakeSource, start it, run a number of frames and compare the
 * position in samples. Positions come out as whole numbers because a frame of 1/60 s covers
 * exactly 735 samples at 44100 Hz. Play, Pause, UnPause and Stop change the state at once, while
 * the position advances only in RunFrames. The last test places an AudioListener and reads back
 * its position and direction.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class AudioSourceTest : public testsupport::EngineTest {
protected:
    // The clip gets a length but no samples, which is enough here because the position follows
    // from length and rate. The source is returned stopped, so a test can still set pitch and loop
    // before Play.
    AudioSource* MakeSource(double seconds = 1.0) {
        auto* go = GameObject::Create("Speaker");
        auto* source = go->AddComponent<AudioSource>();
        source->SetClip(AudioClip::Create("tone", static_cast<std::int64_t>(seconds * 44100), 2, 44100));
        return source;
    }
};

// `samples` is the position expected after `frames` engine frames, counted per channel and not per
// value.
struct PlaybackCase {
    const char* name;
    int frames;
    float pitch;
    bool loop;
    std::int64_t samples;
    bool playing;
};

class AudioPlaybackTest : public AudioSourceTest, public ::testing::WithParamInterface<PlaybackCase> {};

// One clip of 1 s at 44100 Hz; a frame is 1/60 s, so 735 sample frames.
TEST_P(AudioPlaybackTest, PositionAndPlayingStateFollowTheFrames) {
    const PlaybackCase& c = GetParam();
    AudioSource* source = MakeSource();
    source->SetPitch(c.pitch);
    source->SetLoop(c.loop);
    source->Play();
    engine->RunFrames(c.frames);
    EXPECT_EQ(source->timeSamples(), c.samples);
    EXPECT_FLOAT_EQ(source->time(), static_cast<float>(c.samples / 44100.0));
    EXPECT_EQ(source->isPlaying(), c.playing);
}

// The position is frames * 735 * pitch. After 59 frames it is 43365, just short of the end; the
// 60th reaches 44100, which stops and rewinds the clip, or wraps to 0 when it loops. 75 looping
// frames give 55125 - 44100 = 11025. Backwards, 22050 is counted from the end, and the source
// keeps playing without the loop flag.
INSTANTIATE_TEST_SUITE_P(Cases, AudioPlaybackTest,
                         ::testing::Values(PlaybackCase{"HalfWay", 30, 1.0f, false, 22050, true},
                                           PlaybackCase{"LastFrameBeforeTheEnd", 59, 1.0f, false, 43365, true},
                                           PlaybackCase{"EndStopsAndRewinds", 60, 1.0f, false, 0, false},
                                           PlaybackCase{"LoopWrapsAtTheEnd", 60, 1.0f, true, 0, true},
                                           PlaybackCase{"LoopCarriesOn", 75, 1.0f, true, 11025, true},
                                           PlaybackCase{"DoublePitchRunsTwiceAsFast", 15, 2.0f, false, 22050, true},
                                           PlaybackCase{"HalfPitchRunsHalfAsFast", 30, 0.5f, false, 11025, true},
                                           PlaybackCase{"NegativePitchPlaysBackwards", 30, -1.0f, false, 22050, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseGoesOn) {
    AudioSource* source = MakeSource();
    source->Play();
    engine->RunFrames(10);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Twenty frames pass while paused and must leave no trace: the position stays at 7350, and the
    // ten frames after UnPause bring it to 14700.
    engine->RunFrames(20);
    EXPECT_EQ(source->timeSamples(), 10 * 735);

    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    engine->RunFrames(10);
    EXPECT_EQ(source->timeSamples(), 20 * 735);

    // Play on a paused source resumes; on a playing one it restarts.
    source->Pause();
    // Paused and playing are told apart here: the first Play keeps 14700, the second finds the
    // source playing and goes back to 0.
    source->Play();
    EXPECT_EQ(source->timeSamples(), 20 * 735);
    source->Play();
    EXPECT_EQ(source->timeSamples(), 0);
}

TEST_F(AudioSourceTest, StopRewindsAndTheNextPlayStartsOver) {
    AudioSource* source = MakeSource();
    source->Play();
    engine->RunFrames(12);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    // Frames that run after Stop must not move the source again.
    engine->RunFrames(5);
    EXPECT_EQ(source->time(), 0.0f);
    source->Play();
    engine->RunFrames(1);
    EXPECT_EQ(source->timeSamples(), 735);
}

TEST_F(AudioSourceTest, PlaybackRunsOnRealTimeWhileTheGameIsFrozen) {
    AudioSource* source = MakeSource();
    // A time scale of 0 halts game time, so a position driven by scaled time would stay at 0
    // instead of reaching 4410.
    Time::SetTimeScale(0.0f);
    source->Play();
    engine->RunFrames(6);
    EXPECT_EQ(source->timeSamples(), 6 * 735);
}

TEST_F(AudioSourceTest, WithoutAClipOrWhenDisabledNothingPlays) {
    AudioSource* source = MakeSource();
    source->SetClip(nullptr);
    // Play without a clip is a quiet no-op: the source does not become playing, so the frames have
    // nothing to move.
    source->Play();
    engine->RunFrames(3);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);

    source->SetClip(AudioClip::Create("tone", 44100, 1, 44100));
    source->Play();
    engine->RunFrames(3);
    // Another clip stops the playing one.
    source->SetClip(AudioClip::Create("other", 44100, 1, 44100));
    EXPECT_FALSE(source->isPlaying());

    // Changing the clip stopped the source, so it has to be started again before the effect of
    // deactivating its object can be seen.
    source->Play();
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    // Playing on an inactive object logs a warning and changes nothing else.
    source->Play();
    EXPECT_TRUE(log->Contains(LogType::Warning, "Can not play a disabled audio source"));
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ADestroyedSourceLeavesTheFrameLoopAlone) {
    AudioSource* source = MakeSource();
    source->Play();
    Object::Destroy(source->gameObject());
    // These frames run past the destruction, so the loop must no longer reach the old source;
    // `source` itself must not be used from here on. The new source then advances by one frame's
    // 735 samples, which shows that the loop still works.
    engine->RunFrames(3);
    auto* other = MakeSource();
    other->Play();
    engine->RunFrames(1);
    EXPECT_EQ(other->timeSamples(), 735);
}

TEST_F(AudioSourceTest, ListenerReportsItsObjectsPositionAndFacing) {
    auto* go = GameObject::Create("Ears");
    auto* listener = go->AddComponent<AudioListener>();
    go->transform()->SetPosition({3, 4, -10});
    EXPECT_EQ(listener->position(), Vector3(3, 4, -10));
    // With no rotation set, forward is the positive z axis.
    EXPECT_EQ(listener->forward(), Vector3(0, 0, 1));
    EXPECT_EQ(engine->FindObjectOfType<AudioListener>(), listener);
}

}  // namespace
