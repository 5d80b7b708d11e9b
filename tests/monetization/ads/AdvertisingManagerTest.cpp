#include <string>
#include <vector>

#include "framework/Services.h"
#include "framework/networking/ReachabilityHandler.h"
#include "monetization/ads/AdvertisingManager.h"
#include "monetization/ads/CustomAdvertisingManager.h"
#include "monetization/ads/DefaultAdvertisingTestData.h"
#include "platform/core/Application.h"
#include "platform/time/Clock.h"
#include "support/EngineTest.h"

using namespace Modules;
using namespace Modules::Advertising;
using Modules::General::ServicesInitialization::IInitializable;
using Modules::General::ServicesInitialization::InitializationStatus;
using R = AdActionResultType;

namespace {

struct FakeVideo final : RewardedVideoModuleImplementor {
    using RewardedVideoModuleImplementor::RewardedVideoModuleImplementor;
    bool IsVideoAvailable() const override { return ready; }
    void ShowVideo(const std::string& placement) override { shown.push_back(placement); }
    bool ready = true;
    std::vector<std::string> shown;
};
struct FakeInterstitial final : InterstitialModuleImplementor {
    using InterstitialModuleImplementor::InterstitialModuleImplementor;
    bool IsInterstitialAvailable() const override {
        ++asked;
        return ready;
    }
    void ShowInterstitial(const std::string& placement) override { shown.push_back(placement); }
    bool ready = true;
    mutable int asked = 0;
    std::vector<std::string> shown;
};
struct FakeBanner final : BannerModuleImplementor {
    using BannerModuleImplementor::BannerModuleImplementor;
    bool IsBannerAvailable() const override {
        ++asked;
        return ready;
    }
    void ShowBanner(const std::string& placement) override { shown.push_back(placement); }
    void HideBanner() override { ++hidden; }
    bool ready = true;
    mutable int asked = 0;
    int hidden = 0;
    std::vector<std::string> shown;
};

struct FakeService final : IAdvertisingService {
    FakeService()
        : video(std::make_shared<FakeVideo>(this)),
          interstitial(std::make_shared<FakeInterstitial>(this)),
          banner(std::make_shared<FakeBanner>(this)),
          modules{video, interstitial, banner} {}
    engine::Event<IInitializable*, InitializationStatus>& OnServiceInitialized() override { return initialized; }
    bool IsAsyncInitializationEnabled() const override { return false; }
    void PreInitialize() override {}
    void SetUserConsent(bool) override {}
    void Initialize() override { initialized(this, InitializationStatus::Success); }
    bool IsSupportedByCurrentPlatform() const override { return true; }
    std::string ServiceName() const override { return "fake"; }
    const std::vector<std::shared_ptr<IEventAds>>& SupportedAdsModules() const override { return modules; }

    engine::Event<IInitializable*, InitializationStatus> initialized;
    std::shared_ptr<FakeVideo> video;
    std::shared_ptr<FakeInterstitial> interstitial;
    std::shared_ptr<FakeBanner> banner;
    std::vector<std::shared_ptr<IEventAds>> modules;
};

struct PlayerInfo final : General::Abstraction::IAdvertisingNecessaryInfo {
    engine::Event<>& OnPurchasesListUpdate() override { return purchases; }
    bool IsPersonalDataDeleted() const override { return deleted; }
    engine::Event<>& OnPersonalDataDeletingDetect() override { return deleting; }
    int CurrentPlayerLevel() const override { return level; }
    engine::Event<int>& OnPlayerLevelUpdate() override { return levelUpdate; }
    engine::Event<> purchases, deleting;
    engine::Event<int> levelUpdate;
    bool deleted = false;
    int level = 1;
};

struct FakeSound final : Sound::ISoundManager {
    bool IsSoundEnabled() const override { return true; }
    void SetIsSoundEnabled(bool) override {}
    bool IsMusicEnabled() const override { return true; }
    void SetIsMusicEnabled(bool) override {}
    void SetIsMutedGlobally(bool) override {}
    void AddSound(std::string_view, std::shared_ptr<Sound::ISoundConfig>, bool, int) override {}
    void AddSound(std::string_view, std::shared_ptr<engine::AudioClip>, bool, int) override {}
    Sound::IAudioSourceWrapper* AddSoundAndPlay(std::string_view, std::shared_ptr<engine::AudioClip>,
                                                FinishCallback) override {
        return nullptr;
    }
    Sound::IAudioSourceWrapper* Play(std::string_view, engine::Vector3, FinishCallback) override { return nullptr; }
    bool ContainsSound(std::string_view) const override { return false; }
    Sound::IAudioSourceWrapper* Play(std::string_view, FinishCallback) override { return nullptr; }
    void Pause(Sound::IAudioSourceWrapper*, std::string_view) override {}
    void PauseAll(std::string_view) override {}
    void Unpause(Sound::IAudioSourceWrapper*, std::string_view) override {}
    void UnpauseAll(std::string_view) override {}
    void Mute(Sound::IAudioSourceWrapper*, std::string_view) override {}
    void MuteAll(std::string_view) override {}
    void Unmute(Sound::IAudioSourceWrapper*, std::string_view) override {}
    void UnmuteAll(std::string_view) override {}
    bool Stop(Sound::IAudioSourceWrapper*) override { return false; }
    void StopAll() override {}
    void SetMuted(Sound::IAudioSourceWrapper*, bool, std::string_view) override {}
    void SetMutedAll(bool, std::string_view) override {}
    void ToggleSoundAvailability(bool) override {}
    void SetBlocked(bool isBlocked, std::string_view reason) override {
        blocked = isBlocked;
        reasons.emplace_back(reason);
    }
    bool blocked = false;
    std::vector<std::string> reasons;
};

inline auto DescribeType(Modules::Trellis::TypeTag<FakeSound>) {
    return Modules::Trellis::TypeSpec<FakeSound>("Fixture", "FakeSound").Implements<Modules::Sound::ISoundManager>();
}

class AdvertisingManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->SetFixedStep(0.25);
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        Networking::ReachabilityHandler::Instance();
        sound = std::make_shared<FakeSound>();
        General::Services::CreateServiceSingleton<Sound::ISoundManager, FakeSound>(sound);
    }
    void Start(bool off) {
        manager = std::make_unique<AdvertisingManager>();
        manager->SetBannerAndInterstitialOff(off);
        manager->Initialize({service}, info, {data}, nullptr, nullptr);
    }
    bool Available(AdModule module, const std::string& placement) {
        return manager->IsAdModuleByPlacementAvailable(module, placement);
    }

    std::shared_ptr<FakeService> service = std::make_shared<FakeService>();
    std::shared_ptr<PlayerInfo> info = std::make_shared<PlayerInfo>();
    std::shared_ptr<DefaultAdvertisingTestData> data = std::make_shared<DefaultAdvertisingTestData>();
    std::shared_ptr<FakeSound> sound;
    std::unique_ptr<AdvertisingManager> manager;
};

TEST_F(AdvertisingManagerTest, RulesDecideWithTheSettingOff) {
    struct Case {
        const char* what;
        AdModule module;
        const char* placement;
        int level;
        bool deleted;
        bool available;
    };
    const Case cases[] = {
        {"interstitial before result", AdModule::Interstitial, "BeforeResult", 1, false, true},
        {"min level is exclusive", AdModule::Interstitial, "BeforeResult", 0, false, false},
        {"switched-off placement", AdModule::Interstitial, "AfterResult", 1, false, false},
        {"nine chests skip the level limit", AdModule::Interstitial, "9ChestInterstitial", 0, false, true},
        {"unknown name falls back to Default", AdModule::Interstitial, "Elsewhere", 1, false, true},
        {"personal data deleted", AdModule::Interstitial, "Default", 1, true, false},
        {"no cross-promotion data", AdModule::Interstitial, "DefaultCrossPromo", 1, false, false},
        {"banner", AdModule::Banner, "Default", 1, false, true},
        {"banner below its level", AdModule::Banner, "Default", 0, false, false},
        {"video", AdModule::RewardedVideo, "FreeUpgrade", 0, false, true},
        {"video after data deletion", AdModule::RewardedVideo, "Default", 1, true, false},
        {"no kind", AdModule::None, "Default", 1, false, false},
    };
    Start(false);
    for (const auto& c : cases) {
        info->level = c.level;
        info->deleted = c.deleted;
        EXPECT_EQ(Available(c.module, c.placement), c.available) << c.what;
    }
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "None is not implemented!"));
}

TEST_F(AdvertisingManagerTest, ThisPlayerGetsNoBannerNorInterstitialWithoutAskingTheServices) {
    Start(true);
    for (const char* placement :
         {"Default", "BeforeResult", "9ChestInterstitial", "Default_WithoutTimeAndMinLevelLimit", "Unknown"})
        EXPECT_FALSE(Available(AdModule::Interstitial, placement)) << placement;
    EXPECT_FALSE(Available(AdModule::Banner, "Default"));
    EXPECT_EQ(service->interstitial->asked, 0);
    EXPECT_EQ(service->banner->asked, 0);
    EXPECT_TRUE(Available(AdModule::RewardedVideo, "Default"));

    std::vector<R> answers;
    manager->TryShowAdByModule(AdModule::Interstitial, "BeforeResult", [&](R r) { answers.push_back(r); });
    manager->TryShowAdByModule(AdModule::Banner, "Default", [&](R r) { answers.push_back(r); });
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    engine->RunFrames(4);  // the status is polled once a second
    ASSERT_EQ(Networking::ReachabilityHandler::Instance().NetworkStatus(), Networking::NetworkStatus::NotReachable);
    manager->TryShowAdByModule(AdModule::Interstitial, "BeforeResult", [&](R r) { answers.push_back(r); });
    EXPECT_EQ(answers, (std::vector<R>{R::NotAvailable, R::NotAvailable, R::NoInternet}));
    EXPECT_TRUE(service->banner->shown.empty());
}

TEST_F(AdvertisingManagerTest, VideoShownAndClosedBlocksSoundAndRestartsTheInterstitialDelay) {
    Start(false);
    std::vector<R> answers;
    manager->TryShowAdByModule(AdModule::RewardedVideo, "FreeUpgrade", [&](R r) { answers.push_back(r); });
    ASSERT_EQ(service->video->shown, std::vector<std::string>{"FreeUpgrade"});
    EXPECT_TRUE(manager->IsFullScreenAdShowing());
    EXPECT_FALSE(Available(AdModule::RewardedVideo, "Default"));
    service->video->Invoke_OnAdShow(R::Success, 0, std::nullopt, std::string("u"));
    EXPECT_TRUE(sound->blocked);
    service->video->Invoke_OnAdHide(R::Success, std::nullopt, std::string("u"));
    EXPECT_FALSE(sound->blocked);
    EXPECT_EQ(sound->reasons.back(), "Modules.Advertising.AdvertisingManager");
    EXPECT_EQ(answers, std::vector<R>{R::Success});

    const std::pair<double, bool> delays[] = {{29.0, false}, {1.0, true}};
    for (const auto& [seconds, passes] : delays) {
        engine::Clock::Advance(engine::TimeSpan::FromSeconds(seconds));
        EXPECT_EQ(Available(AdModule::Interstitial, "BeforeResult"), passes) << seconds;
    }
}

TEST_F(AdvertisingManagerTest, FailedFullScreenShowAnswersOnceAndUnblocksTheSound) {
    Start(false);
    for (AdModule module : {AdModule::RewardedVideo, AdModule::Interstitial}) {
        std::vector<R> answers;
        manager->TryShowAdByModule(module, "BeforeResult", [&](R r) { answers.push_back(r); });
        IEventAds& implementor = module == AdModule::RewardedVideo ? static_cast<IEventAds&>(*service->video)
                                                                   : static_cast<IEventAds&>(*service->interstitial);
        implementor.Invoke_OnAdShow(R::Error, 0, std::string("failed"), std::nullopt);
        EXPECT_FALSE(sound->blocked);
        EXPECT_FALSE(manager->IsFullScreenAdShowing());
        // A late hide from the service must not answer the request again.
        implementor.Invoke_OnAdHide(R::Success, std::nullopt, std::nullopt);
        EXPECT_EQ(answers, std::vector<R>{R::Error}) << engine::EnumToString(module);
        engine::Clock::Advance(engine::TimeSpan::FromSeconds(30));  // the hide restarted the interstitial delay
    }
}

TEST_F(AdvertisingManagerTest, BannerRequestAnswersOnceAndTheWishFollowsLocksAndHides) {
    Start(false);
    std::vector<R> answers;
    manager->TryShowAdByModule(AdModule::Banner, "Default", [&](R r) { answers.push_back(r); });
    ASSERT_EQ(service->banner->shown, std::vector<std::string>{"Default"});
    service->banner->Invoke_OnAdShow(R::Success, 0, std::nullopt, std::nullopt);
    EXPECT_EQ(answers, std::vector<R>{R::Success});

    manager->LockAd(AdModule::Banner, "a");
    manager->LockAd(AdModule::Banner, "b");
    manager->UnlockAd(AdModule::Banner, "a");
    manager->UnlockAd(AdModule::Banner, "never");
    EXPECT_EQ(service->banner->hidden, 1);
    EXPECT_EQ(service->banner->shown.size(), 1u);
    manager->UnlockAd(AdModule::Banner, "b");
    EXPECT_EQ(service->banner->shown.size(), 2u);  // still wanted: shown again

    answers.clear();
    manager->TryHideAdByModule(AdModule::Banner, [&](R r) { answers.push_back(r); });
    EXPECT_EQ(service->banner->hidden, 2);
    EXPECT_FALSE(manager->IsBannerShowingNow());
    EXPECT_EQ(answers, std::vector<R>{R::Success});
    // The framework manager asks for the "Default" banner at every successful load.
    service->banner->Invoke_OnAdRespond(0, R::Success, std::nullopt, std::nullopt);
    EXPECT_TRUE(manager->IsBannerShowingNow());
    EXPECT_EQ(service->banner->shown.size(), 3u);
}

TEST_F(AdvertisingManagerTest, GameManagerHoldsOneBannerLockAndAnswersInterstitialsAtOnce) {
    CustomAdvertisingManager game;
    game.SetBannerAndInterstitialOff(false);
    game.Initialize({service}, info, {data}, nullptr, nullptr);
    game.HideBanner();
    game.HideBanner();
    EXPECT_FALSE(game.IsAdModuleByPlacementAvailable(AdModule::Banner, "Default"));
    game.LockAd(AdModule::Banner, "other");
    game.ShowBanner();
    EXPECT_FALSE(game.IsAdModuleByPlacementAvailable(AdModule::Banner, "Default"));  // the other owner's lock stays
    game.UnlockAd(AdModule::Banner, "other");
    EXPECT_TRUE(game.IsAdModuleByPlacementAvailable(AdModule::Banner, "Default"));

    CustomAdvertisingManager player;  // banners and interstitials off, as in the game's data
    player.Initialize({std::make_shared<FakeService>()}, info, {data}, nullptr, nullptr);
    int answered = 0;
    player.ShowInterstitial("BeforeResult", [&] { ++answered; });
    EXPECT_EQ(answered, 1);
    std::vector<bool> videos;
    player.ShowVideo([&](bool shown) { videos.push_back(shown); }, CustomAdPlacementType::FreeUpgrade);
    EXPECT_TRUE(player.IsFullScreenAdShowing());
    EXPECT_TRUE(videos.empty());
}

}  // namespace
