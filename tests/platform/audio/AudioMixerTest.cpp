// The mix of the playing sources, rendered into a buffer.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

constexpr int kRate = 8;  // one clip frame per output frame at pitch 1

// Sources get their samples through Source, and Mix renders a chosen list of them straight into a
// buffer. No engine frames run in between, so playback positions move only when a test sets them.
class AudioMixerTest : public testsupport::EngineTest {
protected:
    // A playing source over a clip of the given mono (or stereo) samples.
    AudioSource* Source(std::vector<float> samples, int channels = 1) {
        // Create wants the length in frames, so the value count is divided by the channels: four
        // stereo values are two frames.
        auto clip = AudioClip::Create("clip", static_cast<std::int64_t>(samples.size()) / channels, channels, kRate);
        clip->SetData(samples, 0);
        auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        s->SetClip(clip);
        s->Play();
        return s;
    }

    // `frames` stereo frames of the mix of `sources`.
    static std::vector<float> Mix(std::vector<AudioSource*> sources, int frames) {
        // The buffer starts at 7, a value no mix can reach, so any place the mixer leaves
        // unwritten shows up in the comparison. Silence must be written too, not just left alone.
        std::vector<float> out(static_cast<std::size_t>(frames) * 2, 7.0f);
        MixSources(sources, out, kRate);
        return out;
    }
    // Takes every second value, starting at the first. Enough for centred mono clips, which sound
    // the same on both sides.
    static std::vector<float> Left(const std::vector<float>& mix) {
        std::vector<float> l;
        for (std::size_t i = 0; i < mix.size(); i += 2) l.push_back(mix[i]);
        return l;
    }
};

struct GainCase {
    const char* name;
    float volume;
    float pan;
    bool mute;
    float groupVolume;  // < 0: no group
    float left;
    float right;
};

// Joins the fixture used by the plain tests with a parameter, so the cases below can call Source
// and Mix.
class AudioMixerGainTest : public AudioMixerTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(AudioMixerGainTest, VolumePanMuteAndGroupScaleEachSide) {
    const GainCase& c = GetParam();
    // Equal samples in every frame make the expected output depend on the gains alone.
    AudioSource* s = Source({0.8f, 0.8f, 0.8f, 0.8f});
    s->SetVolume(c.volume);
    s->SetPanStereo(c.pan);
    s->SetMute(c.mute);
    // The group is optional: a negative volume in the case leaves the source without one.
    if (c.groupVolume >= 0.0f) {
        auto group = std::make_shared<AudioMixerGroup>();
        group->volume = c.groupVolume;
        s->SetOutputAudioMixerGroup(group);
    }
    auto mix = Mix({s}, 2);
    EXPECT_FLOAT_EQ(mix[0], c.left);
    EXPECT_FLOAT_EQ(mix[1], c.right);
    EXPECT_FLOAT_EQ(mix[2], c.left);
    EXPECT_FLOAT_EQ(mix[3], c.right);
}

// Panning lowers the far side and leaves the near one at full gain: at 0.5 to the right, left is
// 0.8 * (1 - 0.5) = 0.4 and right stays 0.8. Source and group volumes multiply, so QuietGroup
// gives 0.8 * 0.5 * 0.5 = 0.2.
INSTANTIATE_TEST_SUITE_P(Cases, AudioMixerGainTest,
                         ::testing::Values(GainCase{"Full", 1.0f, 0.0f, false, -1.0f, 0.8f, 0.8f},
                                           GainCase{"HalfVolume", 0.5f, 0.0f, false, -1.0f, 0.4f, 0.4f},
                                           GainCase{"HardLeft", 1.0f, -1.0f, false, -1.0f, 0.8f, 0.0f},
                                           GainCase{"HalfRight", 1.0f, 0.5f, false, -1.0f, 0.4f, 0.8f},
                                           GainCase{"Muted", 1.0f, 0.0f, true, -1.0f, 0.0f, 0.0f},
                                           GainCase{"QuietGroup", 0.5f, 0.0f, false, 0.5f, 0.2f, 0.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioMixerTest, AClipEndsInSilenceUnlessItLoops) {
    AudioSource* once = Source({0.1f, 0.2f, 0.3f});
    EXPECT_EQ(Left(Mix({once}, 6)), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.0f, 0.0f, 0.0f}));
    once->SetLoop(true);
    // The second mix begins at the first sample again, because the mix before it did not move the
    // source.
    EXPECT_EQ(Left(Mix({once}, 7)), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f}));
}

TEST_F(AudioMixerTest, PitchReadsTheClipFasterOrSlower) {
    AudioSource* s = Source({0.0f, 0.2f, 0.4f, 0.6f, 0.8f});
    s->SetPitch(2.0f);
    // At pitch 2 the output frames read clip positions 0, 2, 4 and 6; position 6 lies past the
    // five samples and gives silence.
    EXPECT_EQ(Left(Mix({s}, 4)), (std::vector<float>{0.0f, 0.4f, 0.8f, 0.0f}));
    s->SetPitch(0.5f);
    // At pitch 0.5 the positions are 0, 0.5, 1 and 1.5, so slow[1] lies midway between 0.0 and
    // 0.2. Interpolated values are rounded, hence the comparison with tolerance.
    auto slow = Left(Mix({s}, 4));  // halfway points are interpolated
    ASSERT_EQ(slow.size(), 4u);
    EXPECT_FLOAT_EQ(slow[1], 0.1f);
    EXPECT_FLOAT_EQ(slow[2], 0.2f);
    EXPECT_FLOAT_EQ(slow[3], 0.3f);
}

TEST_F(AudioMixerTest, TheMixStartsAtEachSourcesPositionAndLeavesItAlone) {
    AudioSource* s = Source({0.1f, 0.2f, 0.3f, 0.4f});
    s->SetTimeSamples(2);
    EXPECT_EQ(Left(Mix({s}, 3)), (std::vector<float>{0.3f, 0.4f, 0.0f}));
    // The mix ran past the end of the clip, yet the source still plays at 2. Rendering only reads
    // the position; ending or rewinding a source is not its job.
    EXPECT_EQ(s->timeSamples(), 2);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioMixerTest, SourcesAddUpAndTheSumIsClipped) {
    AudioSource* a = Source({0.25f, 0.75f});
    AudioSource* b = Source({0.5f, 0.5f});
    // The second frame adds up to 1.25 and is held to 1. The negative pair below reaches -1.8 and
    // is held to -1.
    EXPECT_EQ(Left(Mix({a, b}, 2)), (std::vector<float>{0.75f, 1.0f}));
    AudioSource* c = Source({-0.9f, -0.9f});
    AudioSource* d = Source({-0.9f, -0.9f});
    EXPECT_EQ(Left(Mix({c, d}, 1)), std::vector<float>{-1.0f});
}

TEST_F(AudioMixerTest, StereoClipsKeepTheirSidesAndStoppedOnesAreSilent) {
    AudioSource* s = Source({0.2f, -0.4f, 0.6f, -0.8f}, 2);
    // The four values are two frames of left and right, and they come out in the same order with
    // no mixing of the sides.
    EXPECT_EQ(Mix({s}, 2), (std::vector<float>{0.2f, -0.4f, 0.6f, -0.8f}));
    s->Pause();
    EXPECT_EQ(Mix({s}, 1), (std::vector<float>{0.0f, 0.0f}));
    s->Stop();
    // A null entry in the list is skipped rather than dereferenced.
    EXPECT_EQ(Mix({s, nullptr}, 1), (std::vector<float>{0.0f, 0.0f}));
    // A clip without samples (made by length, or MPEG) is silent.
    auto* silent = GameObject::Create("Silent")->AddComponent<AudioSource>();
    silent->SetClip(AudioClip::Silent(1.0));
    silent->Play();
    EXPECT_EQ(Mix({silent}, 1), (std::vector<float>{0.0f, 0.0f}));
}

}  // namespace
