/*
 * Checks how the game's audio manager turns switches, mutes and play requests into category
 * volumes and SoundsManager calls. The fixture gives four categories distinct volumes, and raising
 * the post-load event makes the manager record them as originals and read the stored switches, so
 * each test raises it before anything else. Play and stop requests are queued and take effect as a
 * frame runs, whereas volume changes can be read back at once. Both switch events are collected to
 * check when they fire and with what value.
 */
#include "audio/AudioKeys.h"
#include "flight/AudioManager.h"
#include "flight/GameManager.h"
#include "framework/CustomPrefs.h"
#include "platform/input/UIItem.h"
#include "support/AllocationCounter.h"
#include "tests/audio/AudioFixture.h"

using audiotest::AudioFixture;

namespace {

class AudioManagerTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        // Each category has its own volume, so a value restored to the wrong category shows up.
        // The clip lasts 30 s, so the music does not end on its own.
        AddItem(AddCategory("Music", 0.6f), "main_theme", 1, 30.0);
        AddItem(AddCategory("InGame", 0.8f), "coin_collision", 1, 1.0).MinTimeBetweenPlays = 0.05f;
        AddItem(AddCategory("UI", 0.9f), "button_press_3");
        AddCategory("History", 0.7f);
        audio = engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        // The handlers are added before post-load, so the first announcement of each switch is
        // recorded too.
        AudioManager::OnMusicChanged().Add([this](bool on) { musicEvents.push_back(on); });
        AudioManager::OnSoundsChanged().Add([this](bool on) { soundEvents.push_back(on); });
    }
    void PostLoad() { GameManager::OnGamePostLoad().Invoke(); }
    // Reads the volume from the sound library and not from the manager under test.
    static float Volume(const char* category) { return SoundsManager::GetCategoryVolume(category); }
    void ExpectVolumes(float music, float inGame, float ui, float history) {
        EXPECT_FLOAT_EQ(Volume("Music"), music);
        EXPECT_FLOAT_EQ(Volume("InGame"), inGame);
        EXPECT_FLOAT_EQ(Volume("UI"), ui);
        EXPECT_FLOAT_EQ(Volume("History"), history);
    }

    AudioManager* audio = nullptr;
    std::vector<bool> musicEvents;
    std::vector<bool> soundEvents;
};

TEST_F(AudioManagerTest, FirstStartTurnsBothSwitchesOn) {
    PostLoad();
    EXPECT_TRUE(audio->IsMusicEnabled());
    EXPECT_TRUE(audio->IsSoundsEnabled());
    ExpectVolumes(0.6f, 0.8f, 0.9f, 0.7f);
    // Nothing is stored on a first start, which counts as on, and each switch is announced exactly
    // once.
    EXPECT_EQ(musicEvents, std::vector<bool>{true});
    EXPECT_EQ(soundEvents, std::vector<bool>{true});
    EXPECT_FLOAT_EQ(audio->MusicOriginalVolume(), 0.6f);
    EXPECT_FLOAT_EQ(audio->SoundsOriginalVolume(), 0.8f);
}

TEST_F(AudioManagerTest, StoredSwitchesAreReadAtPostLoad) {
    struct Case {
        int music, sounds;
        float musicVolume, inGameVolume;
    } cases[] = {{0, 1, 0.0f, 0.8f}, {1, 0, 0.6f, 0.0f}, {0, 0, 0.0f, 0.0f}, {7, 1, 0.0f, 0.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.music << "/" << c.sounds);
        // The switches are stored before the event is raised, since that is when the manager reads
        // them.
        CustomPrefs::SetInt("music_key", c.music);
        CustomPrefs::SetInt("sounds_key", c.sounds);
        auto* fresh = engine::GameObject::Create("Fresh")->AddComponent<AudioManager>();
        GameManager::OnGamePostLoad().Invoke();
        EXPECT_FLOAT_EQ(Volume("Music"), c.musicVolume);
        EXPECT_FLOAT_EQ(Volume("InGame"), c.inGameVolume);
        EXPECT_EQ(CustomPrefs::GetInt("music_key", -1), c.music == 1 ? 1 : 0);
        // Removed at once because no frame runs between passes, and the next pass raises the same
        // event again.
        engine::Object::DestroyImmediate(fresh->gameObject());
        // Back to the library's volumes for the next manager to record.
        for (auto& [name, v] : std::vector<std::pair<const char*, float>>{
                 {"Music", 0.6f}, {"InGame", 0.8f}, {"UI", 0.9f}, {"History", 0.7f}}) {
            // A category left at 0 would otherwise be taken for its original volume.
            SoundsManager::SetCategoryVolume(name, v);
        }
    }
}

TEST_F(AudioManagerTest, SoundsSwitchSparesMusic) {
    PostLoad();
    audio->DisableSounds();
    // The sounds switch covers InGame, UI and History together.
    ExpectVolumes(0.6f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(CustomPrefs::GetInt("sounds_key", -1), 0);
    audio->EnableSounds();
    ExpectVolumes(0.6f, 0.8f, 0.9f, 0.7f);
    EXPECT_EQ(CustomPrefs::GetInt("sounds_key", -1), 1);
    // The first true comes from post-load, the other two from the calls above.
    EXPECT_EQ(soundEvents, (std::vector<bool>{true, false, true}));
}

TEST_F(AudioManagerTest, MutedUntilTheLastSenderWithdraws) {
    PostLoad();
    // The listeners serve only as two distinct senders for the mute.
    auto* a = engine::GameObject::Create("A")->AddComponent<engine::AudioListener>();
    auto* b = engine::GameObject::Create("B")->AddComponent<engine::AudioListener>();
    audio->MuteSounds(a);
    audio->MuteSounds(b);
    ExpectVolumes(0.0f, 0.0f, 0.0f, 0.0f);
    // A volume set during the mute is dropped and not kept for later: after the last unmute InGame
    // is back at 0.8, not 0.3.
    audio->SetVolumeForCategory("InGame", 0.3f);
    EXPECT_FLOAT_EQ(Volume("InGame"), 0.0f);
    // The other sender still holds its mute, so nothing is restored yet.
    audio->UnMuteSounds(a);
    ExpectVolumes(0.0f, 0.0f, 0.0f, 0.0f);
    audio->UnMuteSounds(b);
    ExpectVolumes(0.6f, 0.8f, 0.9f, 0.7f);
    audio->SetVolumeForCategory("InGame", 0.3f);
    EXPECT_FLOAT_EQ(Volume("InGame"), 0.3f);
}

TEST_F(AudioManagerTest, MusicOffStaysOffThroughAnUnmuteAndComesBackOnEnable) {
    PostLoad();
    auto* sender = engine::GameObject::Create("Sender")->AddComponent<engine::AudioListener>();
    audio->DisableMusic();
    audio->MuteSounds(sender);
    EXPECT_FLOAT_EQ(Volume("Music"), 0.0f);
    audio->EnableMusic();  // switches do not look at the mute
    // Music returns to its recorded volume while the sender's mute still keeps InGame at 0.
    EXPECT_FLOAT_EQ(Volume("Music"), 0.6f);
    EXPECT_FLOAT_EQ(Volume("InGame"), 0.0f);
}

TEST_F(AudioManagerTest, PartialMutesAreKeptThroughAnUnmute) {
    PostLoad();
    // Lowers InGame and History but leaves UI and Music alone.
    audio->MuteInGameSonds();
    ExpectVolumes(0.6f, 0.0f, 0.9f, 0.0f);
    // A null sender is accepted, provided the mute and the unmute pass the same one.
    audio->MuteSounds(nullptr);
    audio->UnMuteSounds(nullptr);
    ExpectVolumes(0.6f, 0.0f, 0.9f, 0.7f);  // only the named category stays down
    // Lifting the partial mute brings InGame back to its recorded 0.8.
    audio->UnMuteInGameSonds();
    ExpectVolumes(0.6f, 0.8f, 0.9f, 0.7f);
}

TEST_F(AudioManagerTest, PlaysRunQueuedAfterAllUpdates) {
    PostLoad();
    // Moves the clock away from 0, where a start would not guard the one after it and both plays
    // below would succeed.
    engine->RunFrames(3);
    std::vector<SoundObject*> started;
    audio->PlayAudioWithKey("coin_collision", [&](SoundObject* so) { started.push_back(so); });
    audio->PlayAudioWithKey("coin_collision", [&](SoundObject* so) { started.push_back(so); });
    EXPECT_EQ(audio->QueuedCount(), 2u);
    // Nothing starts inside the call itself; the request waits for the frame.
    EXPECT_FALSE(SoundsManager::IsPlaying("coin_collision"));
    engine->RunFrame();
    EXPECT_EQ(audio->QueuedCount(), 0u);
    // Both requests run in the same frame, 0 s apart and under the 0.05 s minimum. The callback is
    // not called for a refused play, or a null would be counted here.
    EXPECT_EQ(started.size(), 1u);  // the minimum time refused the second
    engine->RunFrame();
    EXPECT_TRUE(SoundsManager::IsPlaying("coin_collision"));

    audio->StopAudioWithKey("coin_collision");
    engine->RunFrames(2);
    EXPECT_FALSE(SoundsManager::IsPlaying("coin_collision"));
    // Stopping a key that nothing plays is queued and carried out like any other request.
    audio->StopAudioWithKey("nothing_like_it");
    engine->RunFrame();
}

TEST_F(AudioManagerTest, EmptyKeysAndAnInactiveManagerQueueNothing) {
    PostLoad();
    // An empty key is dropped on the way in and never takes a place in the queue.
    audio->PlayAudioWithKey("");
    audio->StopAudioWithKey("");
    EXPECT_EQ(audio->QueuedCount(), 0u);
    audio->gameObject()->SetActive(false);
    audio->PlayAudioWithKey("coin_collision");
    EXPECT_EQ(audio->QueuedCount(), 0u);
    audio->StopAudioWithKey("coin_collision");  // stops queue even while inactive
    EXPECT_EQ(audio->QueuedCount(), 1u);
}

TEST_F(AudioManagerTest, ButtonClicksPlayTheButtonSound) {
    PostLoad();
    // Only the button kind of click has a sound; the default kind queues nothing.
    engine::UIItem::OnStaticClick.Invoke(engine::UISoundType::Default);
    EXPECT_EQ(audio->QueuedCount(), 0u);
    engine::UIItem::OnStaticClick.Invoke(engine::UISoundType::Button);
    engine->RunFrames(2);
    EXPECT_TRUE(SoundsManager::IsPlaying("button_press_3"));
}

TEST_F(AudioManagerTest, SetVolumeForSoundStartsSilencesAndSets) {
    PostLoad();
    // The sound is not playing yet, so a volume above 0 starts it.
    audio->SetVolumeForSound("main_theme", 1.0f);
    engine->RunFrames(2);
    ASSERT_TRUE(SoundsManager::IsPlaying("main_theme"));
    audio->SetVolumeForSound("main_theme", 0.4f);
    // Read without running a frame: on a sound already playing the volume is applied directly and
    // not queued.
    EXPECT_FLOAT_EQ(SoundsManager::GetPlayingAudioObjects("main_theme", false)[0]->Volume(), 0.4f);
    // Volume 0 stops the sound instead of letting it run on silently.
    audio->SetVolumeForSound("main_theme", 0.0f);
    engine->RunFrames(2);
    EXPECT_FALSE(SoundsManager::IsPlaying("main_theme"));
}

TEST_F(AudioManagerTest, MusicKeepsPlaying) {
    PostLoad();
    audio->PlayMusicWithKey("main_theme");
    engine->RunFrames(2);
    ASSERT_TRUE(SoundsManager::IsPlaying("main_theme"));
    // Stops the sound past the manager, which still holds the music key and therefore starts it
    // again within a few frames.
    SoundsManager::Stop("main_theme", 0);
    engine->RunFrames(3);
    EXPECT_TRUE(SoundsManager::IsPlaying("main_theme"));
    // Stopping through the manager also clears the key, so nothing brings the music back.
    audio->StopMusicWithKey("main_theme");
    engine->RunFrames(3);
    EXPECT_FALSE(SoundsManager::IsPlaying("main_theme"));
    EXPECT_TRUE(audio->MusicKey().empty());
}

}  // namespace

namespace {

// Sound objects come back from their pool and the name table keeps its
// storage, so plays add no allocation to a warm frame. (The test world's
// local-time clock allocates on its own, in idle frames too.)
TEST_F(AudioManagerTest, WarmPlaysAddNoAllocation) {
    PostLoad();
    auto frame = [&] {
        audio->PlayAudioWithKey("coin_collision");
        audio->PlayAudioWithKey("button_press_3");
        engine->RunFrame();
    };
    // The warm-up lets the pool, the queue and the name table grow to their working size before
    // anything is counted.
    for (int i = 0; i < 240; ++i) frame();
    std::size_t withPlays = 0;
    {
        // Lives in its own block so that it is gone before the idle frames are counted.
        testsupport::AllocationCounter allocations;
        for (int i = 0; i < 120; ++i) frame();
        withPlays = allocations.count();
    }
    testsupport::AllocationCounter idle;
    // As many frames as in the measured run, so what idle frames allocate weighs equally on both
    // sides.
    for (int i = 0; i < 120; ++i) engine->RunFrame();
    EXPECT_LE(withPlays, idle.count());
}

}  // namespace
