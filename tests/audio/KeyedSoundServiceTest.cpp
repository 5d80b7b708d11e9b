/*
 * Plays silent clips through the keyed sound service and checks which wrappers stay alive, which
 * are muted, and how failures are reported. Each test registers configs under keys with Add, plays
 * them, and runs engine frames, because limits, finished clips and stopped sounds take effect when
 * frames run and not inside the call. Wrappers that may be destroyed are held in engine Refs,
 * which turn empty when their object goes; raw pointers serve where the wrapper is still alive at
 * its last use.
 */
#include "SourcePaths.h"
#include "audio/keyed/SoundManager.h"
#include "framework/Services.h"
#include "framework/init/InitQueueServiceRegistry.h"
#include "platform/Engine.h"
#include "platform/core/Exceptions.h"
#include "support/EngineTest.h"

using Modules::Sound::AudioSourceWrapper;
using Modules::Sound::IAudioSourceWrapper;
using Modules::Sound::SoundConfig;
using Modules::Sound::SoundManager;
using Modules::Sound::SoundType;

namespace {

// Gives each test a fresh service on its own game object. The wrapper template is set before a
// test can call Play.
class KeyedSoundServiceTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::SetDataPath(GAME_TEST_DATA_DIR "/audio/data");
        service = engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        service->audioSourceWrapperPrefab = engine::TemplateRef("Audio/SoundWrapper");
    }
    // A limit of 0 means no limit for the key itself: the first test has eleven sounds of one such
    // key alive at once. The default of five seconds outlasts the few frames most tests run, so a
    // sound does not end by itself there.
    void Add(const std::string& key, double seconds = 5.0, int limit = 0, SoundType type = SoundType::Common,
             bool loop = false) {
        auto config = std::make_shared<SoundConfig>();
        config->clip = engine::AudioClip::Silent(seconds);
        config->soundType = type;
        config->loop = loop;
        service->AddSound(key, config, false, limit);
    }
    // An unchecked cast: it holds because the service under test hands out AudioSourceWrapper
    // objects. A null stays null.
    static AudioSourceWrapper* W(IAudioSourceWrapper* w) { return static_cast<AudioSourceWrapper*>(w); }
    static bool Gone(const engine::Ref<AudioSourceWrapper>& w) { return !w; }

    SoundManager* service = nullptr;
};

// Eleven plays against a limit of ten. All eleven count until frames run; then the one that goes
// is played[9], the latest before the newest, while the newest and the oldest stay.
TEST_F(KeyedSoundServiceTest, TheGlobalLimitStopsTheLatestAliveAtTheNextFrame) {
    Add("a");
    std::vector<engine::Ref<AudioSourceWrapper>> played;
    for (int i = 0; i < 11; ++i) played.emplace_back(W(service->Play("a", nullptr)));
    EXPECT_EQ(service->AliveCount(), 11);
    engine->RunFrame();
    engine->RunFrame();
    EXPECT_EQ(service->AliveCount(), 10);
    EXPECT_TRUE(Gone(played[9]));
    EXPECT_FALSE(Gone(played[10]));
    EXPECT_FALSE(Gone(played[0]));
}

// With a limit of 2, the third play costs the second its place: the first and the newest remain.
TEST_F(KeyedSoundServiceTest, APerKeyLimitStopsTheLastOfItsKey) {
    Add("a", 5.0, 2);
    engine::Ref<AudioSourceWrapper> first(W(service->Play("a", nullptr)));
    engine::Ref<AudioSourceWrapper> second(W(service->Play("a", nullptr)));
    engine::Ref<AudioSourceWrapper> third(W(service->Play("a", nullptr)));
    engine->RunFrames(2);
    EXPECT_FALSE(Gone(first));
    EXPECT_TRUE(Gone(second));
    EXPECT_FALSE(Gone(third));
    // A limit given again without replacing the config still applies.
    service->AddSound("a", std::make_shared<SoundConfig>(), false, 3);
    EXPECT_EQ(service->LimitOf("a"), 3);
}

// A block mutes what is playing and also what starts during it. When it is lifted, each sound goes
// by its own switch: fx is heard again, while tune stays muted because music was turned off in the
// meantime.
TEST_F(KeyedSoundServiceTest, BlockingMutesByReasonAndUnblockingFollowsTheSwitches) {
    Add("fx");
    Add("tune", 5.0, 0, SoundType::Music);
    auto* fx = W(service->Play("fx", nullptr));
    auto* tune = W(service->Play("tune", nullptr));
    service->SetBlocked(true, "Modules.Advertising.AdvertisingManager");
    EXPECT_TRUE(fx->IsMuted());
    EXPECT_TRUE(tune->IsMuted());
    EXPECT_FALSE(service->IsSoundEnabled());
    auto* late = W(service->Play("fx", nullptr));
    EXPECT_TRUE(late->IsMuted());
    service->SetIsMusicEnabled(false);
    service->SetBlocked(false, "Modules.Advertising.AdvertisingManager");
    EXPECT_FALSE(fx->IsMuted());
    EXPECT_TRUE(tune->IsMuted());
}

// Reasons are kept apart by name, so lifting "a" leaves "b" in force. The sound switch is one more
// cause beside them: turning it back on does not clear reason "c".
TEST_F(KeyedSoundServiceTest, MutedForTwoReasonsUntilBothAreGone) {
    Add("fx");
    auto* fx = W(service->Play("fx", nullptr));
    service->Mute(fx, "a");
    service->Mute(fx, "b");
    service->Unmute(fx, "a");
    EXPECT_TRUE(fx->IsMuted());
    service->Unmute(fx, "b");
    EXPECT_FALSE(fx->IsMuted());
    service->SetIsSoundEnabled(false);
    EXPECT_TRUE(fx->IsMuted());
    service->Mute(fx, "c");
    service->SetIsSoundEnabled(true);  // the reason still holds
    service->Unmute(fx, "c");
    EXPECT_FALSE(fx->IsMuted());
}

// Twelve frames outlast the 0.1 second clip, so the plain sound ends, calls back once and is
// destroyed, while the loop of the same length plays on.
TEST_F(KeyedSoundServiceTest, AFinishedSoundIsRemovedWithItsCallbackAndALoopNever) {
    Add("short", 0.1);
    Add("loop", 0.1, 0, SoundType::Common, true);
    int finished = 0;
    engine::Ref<AudioSourceWrapper> shortOne(W(service->Play("short", [&](IAudioSourceWrapper*) { ++finished; })));
    engine::Ref<AudioSourceWrapper> loop(W(service->Play("loop", nullptr)));
    engine->RunFrames(12);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(Gone(shortOne));
    EXPECT_FALSE(Gone(loop));
    EXPECT_EQ(service->AliveCount(), 1);
}

// Paused before its first frame, the sound is not playing but is not finished either, so the
// service must not clear it away. Only Stop ends it, and the removal shows after the next frame.
TEST_F(KeyedSoundServiceTest, ASoundThatNeverAdvancesStaysUntilStopped) {
    Add("fx");
    auto* fx = W(service->Play("fx", nullptr));
    service->Pause(fx, "menu");
    engine->RunFrames(10);
    EXPECT_EQ(service->AliveCount(), 1);
    EXPECT_FALSE(fx->DidStart());
    EXPECT_TRUE(service->Stop(fx));
    engine->RunFrame();
    EXPECT_EQ(service->AliveCount(), 0);
    EXPECT_FALSE(service->Stop(nullptr));
}

TEST_F(KeyedSoundServiceTest, FailuresAreTypedWithTheirTexts) {
    try {
        service->Play("nope", nullptr);
        // Fails the test when Play returns without throwing; otherwise a missing exception would
        // pass unnoticed.
        FAIL() << "no failure";
    } catch (const engine::KeyNotFoundException& e) {
        EXPECT_STREQ(e.what(), "Sound with key nope not found");
    }
    service->AddSound("empty", std::make_shared<SoundConfig>(), false, 0);
    try {
        service->Play("empty", nullptr);
        FAIL() << "no failure";
    } catch (const engine::NullReferenceException& e) {
        EXPECT_STREQ(e.what(), "SoundConfig with key empty has no sound");
    }
    // The flag silences both failures but with different results: an unknown key gives null, while
    // a config without a clip still gives a wrapper.
    service->silenceNoSoundExceptions = true;
    EXPECT_EQ(service->Play("nope", nullptr), nullptr);
    EXPECT_NE(service->Play("empty", nullptr), nullptr);
    // A null config registers nothing, so the key stays unknown.
    service->AddSound("none", std::shared_ptr<Modules::Sound::ISoundConfig>(), false, 0);
    EXPECT_FALSE(service->ContainsSound("none"));
}

// Game time stands still throughout, so a fade that ran on scaled time would never move. Forty
// frames cover each half-second fade: the first ends at 0.8 with one callback, the second removes
// the sound.
TEST_F(KeyedSoundServiceTest, FadesRunOnUnscaledTime) {
    Add("fx");
    engine::Time::SetTimeScale(0);
    int faded = 0;
    auto* fx = W(service->PlaySoundWithFade("fx", 0.8f, 0.5f, [&](IAudioSourceWrapper*) { ++faded; }));
    engine->RunFrames(40);
    EXPECT_NEAR(fx->Volume(), 0.8f, 1e-4f);
    EXPECT_EQ(faded, 1);
    bool out = false;
    service->StopSoundWithFade(fx, 0.5f, [&] { out = true; });
    engine->RunFrames(40);
    EXPECT_TRUE(out);
    EXPECT_EQ(service->AliveCount(), 0);
}

TEST_F(KeyedSoundServiceTest, ItJoinsTheStartUpQueueAtOrder21) {
    // The service is found in the registry by its name as a string, so renaming it there breaks
    // this lookup.
    const auto* c = Modules::General::InitializationQueue::InitQueueServiceRegistry::Find("Modules.Sound.SoundManager");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->attribute.Order(), 21);
    EXPECT_EQ(c->attribute.BindTo(), Modules::Trellis::TypeOf<Modules::Sound::ISoundManager>());
    Add("fx");
    EXPECT_EQ(W(service->Play("fx", nullptr))->ToString(),
              "[AudioSourceWrapper] clip = silent; isPlaying = True; loop = False");
}

}  // namespace
