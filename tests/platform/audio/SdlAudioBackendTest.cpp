// The device output, on SDL's dummy audio driver (no sound card needed).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SdlAudioBackend.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class SdlAudioBackendTest : public testsupport::EngineTest {
protected:
    // SDL reads the driver name from the environment when its audio starts, so it must be set
    // before a test calls Open.
    void SetUp() override {
        EngineTest::SetUp();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        // The device goes first, while the engine is still up; the base class is torn down last.
        AudioSystem::SetBackend(nullptr);
        ::unsetenv("SDL_AUDIODRIVER");
        EngineTest::TearDown();
    }
};

TEST_F(SdlAudioBackendTest, SourcesKeepTheSameTimeAsWithTheSilentOutput) {
    std::string why;
    auto output = SdlAudioBackend::Open(&why);
    ASSERT_NE(output, nullptr) << why;
    EXPECT_EQ(output->sampleRate(), 48000);
    // Taken before the move, which leaves `output` null. The pointer is good only while
    // AudioSystem keeps this backend.
    SdlAudioBackend* device = output.get();
    AudioSystem::SetBackend(std::move(output));

    auto clip = AudioClip::Create("tone", 44100, 1, 44100);
    std::vector<float> tone(44100, 0.25f);
    clip->SetData(tone, 0);
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->Play();
    engine->RunFrames(30);
    // The position counts samples of the clip at its own 44100 Hz, not those of the 48000 Hz
    // device.
    EXPECT_EQ(source->timeSamples(), 22050);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GT(device->queuedFrames(), 0u);

    // A long stall queues at most a quarter second.
    device->Advance({}, 5.0);
    // A quarter second is 12000 frames at 48000 Hz. The bound is twice that, far below the 240000
    // frames that 5 s would need.
    EXPECT_LE(device->queuedFrames(), 2u * 12000u);
    // 30 more frames make 60, exactly the clip's second. The direct Advance above did not move the
    // source.
    engine->RunFrames(30);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
}

}  // namespace
