// Audio components and clips read from templates and the data folder.
#include <gtest/gtest.h>

#include "SourcePaths.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/resources/Template.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class AudioTemplateTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetDataPath(std::string(GAME_TEST_DATA_DIR) + "/platform/audio/fixtures");
    }
};

TEST_F(AudioTemplateTest, ASpeakerFromATemplatePlaysItsClipByName) {
    GameObject* go = Instantiate("Speaker");
    ASSERT_NE(go, nullptr);
    ASSERT_NE(go->GetComponent<AudioListener>(), nullptr);
    auto* source = go->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip(), nullptr);
    EXPECT_EQ(source->clip()->name(), "level");
    EXPECT_EQ(source->clip()->frequency(), 8000);
    EXPECT_FLOAT_EQ(source->clip()->length(), 0.25f);
    EXPECT_EQ(source->clip()->sampleData().size(), 2000u);
    EXPECT_FLOAT_EQ(source->clip()->sampleData()[0], 0.5f);
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    EXPECT_FLOAT_EQ(source->pitch(), 3.0f);  // 9 in the data, held to the setter's range
    EXPECT_TRUE(source->loop());
    EXPECT_EQ(source->rolloffMode(), AudioRolloffMode::Linear);
    ASSERT_NE(source->outputAudioMixerGroup(), nullptr);
    EXPECT_EQ(source->outputAudioMixerGroup()->name, "Music");
    EXPECT_FLOAT_EQ(source->outputAudioMixerGroup()->volume, 0.5f);

    source->SetPitch(1.0f);
    source->Play();
    engine->RunFrames(21);  // 0.35 s over a quarter-second loop
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.1f, 1e-3f);
    EXPECT_TRUE(log->messages(LogType::Error).empty());

    // The clip is read once and shared.
    EXPECT_EQ(AudioClip::Load("level"), source->clip());
}

TEST_F(AudioTemplateTest, ASilentClipKeepsTimeAndEnds) {
    GameObject* go = Instantiate("Speaker");
    ASSERT_NE(go, nullptr);
    auto* source = go->transform()->Find("Pause")->gameObject()->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip(), nullptr);
    EXPECT_FLOAT_EQ(source->clip()->length(), 0.5f);
    // A group the table does not list is made by name, at full volume, once.
    ASSERT_NE(source->outputAudioMixerGroup(), nullptr);
    EXPECT_EQ(source->outputAudioMixerGroup()->name, "Ambience");
    EXPECT_FLOAT_EQ(source->outputAudioMixerGroup()->volume, 1.0f);
    EXPECT_EQ(AudioMixerGroup::Find("Ambience"), source->outputAudioMixerGroup());

    source->Play();
    engine->RunFrames(15);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    engine->RunFrames(15);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioTemplateTest, BadClipsAreReportedAndNeverLeaveTheAudioFolder) {
    EXPECT_EQ(Instantiate("BadSpeaker"), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Error, "Audio clip name '../secret' is not a plain file name"));
    EXPECT_TRUE(log->Contains(LogType::Error, "Audio clip 'audio/broken.wav' is not WAVE audio"));
    EXPECT_TRUE(log->Contains(LogType::Error, "a silent clip lasts 0 to 3600 seconds"));
    EXPECT_TRUE(log->Contains(LogType::Error, "'Loud' is not a member of AudioRolloffMode"));
    EXPECT_TRUE(log->Contains(LogType::Error, "no audio clip '../secret'"));
    EXPECT_TRUE(log->Contains(LogType::Error, "no audio clip 'broken'"));

    log->Clear();
    EXPECT_EQ(AudioClip::Load("missing"), nullptr);
    EXPECT_EQ(AudioClip::Load("missing"), nullptr);
    EXPECT_EQ(log->messages(LogType::Error),
              std::vector<std::string>{"No audio clip 'missing' (audio/missing.wav or .mp3)"});
}

TEST_F(AudioTemplateTest, TheCachesStartOverAfterAReset) {
    auto clip = AudioClip::Load("level");
    auto group = AudioMixerGroup::Find("Music");
    group->volume = 0.1f;
    testsupport::ResetWorld();
    Application::SetDataPath(std::string(GAME_TEST_DATA_DIR) + "/platform/audio/fixtures");
    EXPECT_NE(AudioClip::Load("level"), clip);
    EXPECT_FLOAT_EQ(AudioMixerGroup::Find("Music")->volume, 0.5f);
}

}  // namespace
