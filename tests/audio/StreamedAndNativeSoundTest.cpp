/*
 * Checks the cache of streamed clips and the bookkeeping of natively played sounds. Clips are put
 * into the buffer with a stated size, so the unloading rules can be followed without reading
 * files, while failing loads go through LoadClip and its callback. For native sounds, the stop
 * callback takes an id and finishes the object registered under it.
 */
#include "audio/KXSoundManager.h"
#include "audio/KXSoundsSettings.h"
#include "audio/NativeSoundObject.h"
#include "audio/StreamingAudioBuffer.h"
#include "tests/audio/AudioFixture.h"

using audiotest::AudioFixture;

namespace {

class StreamingAudioBufferTest : public AudioFixture {
protected:
    // The base set-up has to run first because it creates the manager that owns the buffer.
    void SetUp() override {
        AudioFixture::SetUp();
        buffer = manager->GetStreamingAudioBuffer();
    }
    // A clip of `mb` estimated megabytes, cached as a finished load does.
    void Cache(const std::string& name, float mb) { buffer->AddToCache(name, engine::AudioClip::Silent(0.1), mb); }
    StreamingAudioBuffer* buffer = nullptr;
};

TEST_F(StreamingAudioBufferTest, PassingTheBudgetUnloadsUntilMoreThanTheUnloadSizeIsFreed) {
    Cache("a", 4);
    Cache("b", 4);
    EXPECT_FLOAT_EQ(buffer->CurrentBufferSize(), 8);
    // The total becomes 8 + 3 = 11, which passes the budget that 8 did not. Freeing one clip is
    // not enough, so a second goes too, leaving 3 if "c" survives and 4 otherwise.
    Cache("c", 3);
    // Two clips go (ties of never-requested clips in any order); the size drops at once.
    ASSERT_EQ(buffer->IsCached("a") + buffer->IsCached("b") + buffer->IsCached("c"), 1);
    EXPECT_FLOAT_EQ(buffer->CurrentBufferSize(), buffer->IsCached("c") ? 3.0f : 4.0f);
    EXPECT_FALSE(buffer->IsBufferUnloadingAssets());
}

TEST_F(StreamingAudioBufferTest, TheLeastRecentlyRequestedGoesFirstAndLoadedOnlyLast) {
    Cache("again", 2);
    Cache("once", 2);
    Cache("older", 2);
    buffer->LoadClip("older", "", false, nullptr);  // requested from the cache
    // Frames pass between the two requests so that "again" has the later request time.
    engine->RunFrames(2);
    buffer->LoadClip("again", "", false, nullptr);
    // Every clip counts 2, so a single one already frees more than 1 and each UnloadAssets call
    // drops exactly one clip.
    KXSoundsSettings::Instance().clipsSizeToUnload = 1;
    buffer->UnloadAssets();
    EXPECT_FALSE(buffer->IsCached("older"));
    EXPECT_TRUE(buffer->IsCached("again"));
    // "once" was cached but never requested, and such clips go after those that were.
    EXPECT_TRUE(buffer->IsCached("once"));
    buffer->UnloadAssets();
    EXPECT_FALSE(buffer->IsCached("again"));
    EXPECT_TRUE(buffer->IsCached("once"));
}

TEST_F(StreamingAudioBufferTest, UrlsPointAtTheAndroidAudioFolder) {
    // Only the file name survives: the folder is replaced and the .caf extension becomes .mp3.
    const std::string url = buffer->UrlFor("Assets/StreamingAssets/AudioCafs/theme.caf");
    EXPECT_EQ(url.rfind("file://", 0), 0u);
    EXPECT_TRUE(url.ends_with("/Audio/Android/theme.mp3")) << url;
}

TEST_F(StreamingAudioBufferTest, AFailedLoadAnswersEveryWaitingRequestWithNone) {
    int answers = 0;
    buffer->LoadClip("missing", "Assets/StreamingAssets/AudioCafs/missing.caf", false,
                     [&](std::shared_ptr<engine::AudioClip> clip) {
                         EXPECT_EQ(clip, nullptr);
                         ++answers;
                     });
    // No frame has run, so the failure is reported before LoadClip returns.
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(buffer->IsLoading("missing"));
    // A path that leaves the streaming folder is refused.
    buffer->LoadClip("evil", "Assets/StreamingAssets/../../secret.caf", false,
                     [&](std::shared_ptr<engine::AudioClip> clip) {
                         EXPECT_EQ(clip, nullptr);
                         ++answers;
                     });
    // The refused path still answers its callback with null, so a caller is not left waiting.
    EXPECT_EQ(answers, 2);
    EXPECT_TRUE(
        log->Contains(engine::LogType::Error,
                      "Streamed clip path leaves the streaming folder: Assets/StreamingAssets/../../secret.caf"));
}

class NativeSoundTest : public AudioFixture {};

TEST_F(NativeSoundTest, IdsCountUpAndStopReportsFinishTheObject) {
    auto make = [] {
        auto* so = engine::GameObject::Create("Native")->AddComponent<NativeSoundObject>();
        so->OnPlay();
        return so;
    };
    NativeSoundObject* first = make();
    NativeSoundObject* second = make();
    // The number at the end of the id counts the objects in the order they were played.
    EXPECT_TRUE(first->UniqueID().ends_with("__1"));
    EXPECT_TRUE(second->UniqueID().ends_with("__2"));
    EXPECT_TRUE(NativeSoundObject::IsRegistered(first->UniqueID()));
    KXSoundManager::OnStoppedSoundCallback("unknown__9");  // nothing happens
    EXPECT_TRUE(first->IsPlaying());
    // Only the object with this id is finished; the second keeps playing.
    KXSoundManager::OnStoppedSoundCallback(first->UniqueID().c_str());
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_TRUE(KXSoundManager::IsInitialized());
}

}  // namespace
