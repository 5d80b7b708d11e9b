// Audio components and clips read from templates and the data folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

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
        // The base set-up goes first, so that the fixtures folder is the data path left in place
        // when the test begins.
        EngineTest::SetUp();
        Application::SetDataPath(std::string(GAME_TEST_DATA_DIR) + "/platform/audio/fixtures");
    }
};

TEST_F(AudioTemplateTest, ASpeakerFromATemplatePlaysItsClipByName) {
    GameObject* go = Instantiate("Speaker");
    // The ASSERT checks here and below end the test before a null pointer is used; the EXPECT
    // checks let it go on and report every wrong field.
    ASSERT_NE(go, nullptr);
    ASSERT_NE(go->GetComponent<AudioListener>(), nullptr);
    auto* source = go->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip(), nullptr);
    EXPECT_EQ(source->clip()->name(), "level");
    EXPECT_EQ(source->clip()->frequency(), 8000);
    EXPECT_FLOAT_EQ(source->clip()->length(), 0.25f);
    // 2000 samples at 8000 Hz agree with the quarter second above.
    EXPECT_EQ(source->clip()->sampleData().size(), 2000u);
    EXPECT_FLOAT_EQ(source->clip()->sampleData()[0], 0.5f);
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    EXPECT_FLOAT_EQ(source->pitch(), 3.0f);  // 9 in the data, held to the setter's range
    EXPECT_TRUE(source->loop());
    EXPECT_EQ(source->rolloffMode(), AudioRolloffMode::Linear);
    ASSERT_NE(source->outputAudioMixerGroup(), nullptr);
    EXPECT_EQ(source->outputAudioMixerGroup()->name, "Music");
    EXPECT_FLOAT_EQ(source->outputAudioMixerGroup()->volume, 0.5f);

    // The pitch goes back to 1 before timing, as at 3 the same frames would cover 1.05 s of the
    // clip.
    source->SetPitch(1.0f);
    source->Play();
    engine->RunFrames(21);  // 0.35 s over a quarter-second loop
    EXPECT_TRUE(source->isPlaying());
    // 0.35 s less one loop of 0.25 s leaves 0.1 s. A frame covers 133.33 samples at 8000 Hz, so
    // the position is compared with some slack.
    EXPECT_NEAR(source->time(), 0.1f, 1e-3f);
    EXPECT_TRUE(log->messages(LogType::Error).empty());

    // The clip is read once and shared.
    EXPECT_EQ(AudioClip::Load("level"), source->clip());
}

// The child object named Pause carries a clip that has a length but no file. It has to run and
// stop just like a real one.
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
    // Together with the first 15 frames this makes 30, or 0.5 s: the clip's end, where the source
    // stops and rewinds.
    engine->RunFrames(15);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioTemplateTest, BadClipsAreReportedAndNeverLeaveTheAudioFolder) {
    // Bad data makes the whole template fail, but reading goes on after the first error: each
    // message below comes from this single call.
    EXPECT_EQ(Instantiate("BadSpeaker"), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Error, "Audio clip name '../secret' is not a plain file name"));
    EXPECT_TRUE(log->Contains(LogType::Error, "Audio clip 'audio/broken.wav' is not WAVE audio"));
    EXPECT_TRUE(log->Contains(LogType::Error, "a silent clip lasts 0 to 3600 seconds"));
    EXPECT_TRUE(log->Contains(LogType::Error, "'Loud' is not a member of AudioRolloffMode"));
    EXPECT_TRUE(log->Contains(LogType::Error, "no audio clip '../secret'"));
    EXPECT_TRUE(log->Contains(LogType::Error, "no audio clip 'broken'"));

    // The exact list is compared below, so the errors of the template have to go first.
    log->Clear();
    EXPECT_EQ(AudioClip::Load("missing"), nullptr);
    // The failure is remembered: asking a second time returns null again but adds no second
    // message.
    EXPECT_EQ(AudioClip::Load("missing"), nullptr);
    EXPECT_EQ(log->messages(LogType::Error),
              std::vector<std::string>{"No audio clip 'missing' (audio/missing.wav or .mp3)"});
}

// A 16-bit mono WAVE at 8 kHz of `samples` samples of `value`, with a tag
// chunk of `tagBytes` in front of its format.
std::vector<char> ToneWav(int samples, std::int16_t value, std::uint32_t tagBytes = 0) {
    std::vector<char> out;
    auto put = [&](const void* p, std::size_t n) {
        out.insert(out.end(), static_cast<const char*>(p), static_cast<const char*>(p) + n);
    };
    auto put32 = [&](std::uint32_t v) { put(&v, 4); };
    auto put16 = [&](std::uint16_t v) { put(&v, 2); };
    const auto data = static_cast<std::uint32_t>(samples * 2);
    // The explicit length keeps the string's closing zero out of the file.
    put("RIFF", 4);
    // The size counts everything behind this field: 4 for WAVE, the optional tag with its 8-byte
    // head, 24 for the format chunk and 8 for the head of the data. 100 samples without a tag give
    // 4 + 24 + 8 + 200 = 236. An odd `tagBytes` would need a padding byte, which is not written
    // here, so pass an even one.
    put32(4 + (tagBytes ? 8 + tagBytes : 0) + 24 + 8 + data);
    put("WAVE", 4);
    if (tagBytes) {
        put("LIST", 4);
        put32(tagBytes);
        out.resize(out.size() + tagBytes, 'x');
    }
    put("fmt ", 4);
    put32(16);
    put16(1);
    put16(1);
    put32(8000);
    // Bytes per second: 8000 samples of 2 bytes.
    put32(16000);
    put16(2);
    put16(16);
    put("data", 4);
    put32(data);
    for (int i = 0; i < samples; ++i) put16(static_cast<std::uint16_t>(value));
    return out;
}

void WriteFile(const std::filesystem::path& path, const std::vector<char>& bytes) {
    // Opening for output empties an existing file, so a shorter rewrite leaves nothing of the old
    // one behind. The stream is a temporary that closes at the end of this statement, so the bytes
    // are in the file before anything reads it.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A clip's length comes from the file's headers at load; its samples are
// read when it is first mixed, and what the file holds then is played.
TEST_F(AudioTemplateTest, WaveSamplesAreReadWhenFirstUsed) {
    namespace fs = std::filesystem;
    // The files are written below the fixture's dataDir(), which leaves the stored fixtures
    // untouched.
    const fs::path audio = fs::path(dataDir()) / "audio";
    // Each case writes `file`, loads the clip, then lets `afterLoad` change the file before the
    // first request for samples. A null `afterLoad` leaves the file as it is.
    struct Case {
        const char* name;
        std::vector<char> file;
        std::function<void(const fs::path&)> afterLoad;
        float first;  // the first sample played; 0 with an empty clip
        bool silent;  // no samples: the file could not be read again
    };
    // Every case has its own name because clips are cached by name. The value 16384 plays as 0.5
    // and -8192 as -0.25, so "rewritten" shows whether the old or the new samples were read.
    // "shorter" keeps 10 of 20000 samples, and the rest must come out as silence.
    const std::vector<Case> cases = {
        {"small", ToneWav(100, 16384), nullptr, 0.5f, false},
        {"long", ToneWav(20000, 16384), nullptr, 0.5f, false},
        // Headers that end past the front read at load: the whole file is read.
        {"tagged", ToneWav(20000, 16384, 9000), nullptr, 0.5f, false},
        {"rewritten", ToneWav(20000, 16384), [](const fs::path& p) { WriteFile(p, ToneWav(20000, -8192)); }, -0.25f,
         false},
        {"shorter", ToneWav(20000, 16384), [](const fs::path& p) { WriteFile(p, ToneWav(10, 16384)); }, 0.5f, false},
        {"removed", ToneWav(20000, 16384), [](const fs::path& p) { fs::remove(p); }, 0.0f, true},
        {"not-audio-now", ToneWav(20000, 16384), [](const fs::path& p) { WriteFile(p, std::vector<char>(9000, 'x')); },
         0.0f, true},
    };
    // The folder has to exist first, since opening a file in an absent folder fails without an
    // exception.
    fs::create_directories(audio);
    // Replaces the fixtures path chosen in SetUp, so that Load finds the files written here.
    Application::SetDataPath(dataDir());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, or an error expected by one would fail the next, which expects
        // none.
        log->Clear();
        const fs::path path = audio / (std::string(c.name) + ".wav");
        WriteFile(path, c.file);
        auto clip = AudioClip::Load(c.name);
        ASSERT_NE(clip, nullptr);
        const std::int64_t samples = clip->samples();
        // Making one side a std::string compares the text; two plain `const char*` would compare
        // addresses.
        EXPECT_EQ(samples, c.name == std::string("small") ? 100 : 20000);
        EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(samples) / 8000.0f);
        if (c.afterLoad) c.afterLoad(path);
        // The first call for samples, and so the moment the file is opened again. It must come
        // after `afterLoad`.
        const std::vector<float>& pcm = clip->sampleData();
        EXPECT_EQ(clip->samples(), samples) << "a clip keeps its length";
        if (c.silent) {
            EXPECT_TRUE(pcm.empty());
            EXPECT_TRUE(clip->encodedData().empty());
            EXPECT_TRUE(log->Contains(LogType::Error, "can no longer be read as WAVE audio"));
            // `pcm` is empty here, and front() or back() on an empty vector is undefined.
            continue;
        }
        ASSERT_EQ(pcm.size(), static_cast<std::size_t>(samples));
        EXPECT_FLOAT_EQ(pcm.front(), c.first);
        // After the shorter rewrite the last of the 20000 samples lies far past the 10 in the
        // file, so it is filled with zero.
        EXPECT_FLOAT_EQ(pcm.back(), c.name == std::string("shorter") ? 0.0f : c.first);
        EXPECT_FALSE(clip->encodedData().empty());
        EXPECT_TRUE(log->messages(LogType::Error).empty());
    }
}

TEST_F(AudioTemplateTest, TheCachesStartOverAfterAReset) {
    auto clip = AudioClip::Load("level");
    auto group = AudioMixerGroup::Find("Music");
    // Changes the shared group, so a group that outlived the reset would still show 0.1 and not
    // the 0.5 from the data.
    group->volume = 0.1f;
    testsupport::ResetWorld();
    // The data path has to be set again after the reset, before anything is loaded.
    Application::SetDataPath(std::string(GAME_TEST_DATA_DIR) + "/platform/audio/fixtures");
    EXPECT_NE(AudioClip::Load("level"), clip);
    EXPECT_FLOAT_EQ(AudioMixerGroup::Find("Music")->volume, 0.5f);
}

}  // namespace
