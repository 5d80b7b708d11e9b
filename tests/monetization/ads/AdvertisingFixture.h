/*
 * Sets the stage for tests of the advertising manager: ad modules that record requests instead of
 * showing anything, a player whose level and data state are plain fields, and a sound service that
 * remembers being blocked. A test calls Start, asks the manager for an advert, and then plays the
 * ad network's part by invoking show, hide or respond on the fakes. SetUp registers the sound
 * service and makes the network reachable first, because the manager is created later, in Start.
 * The fixture keeps shared pointers to what it hands over, so a test can change the fakes between
 * two calls and read what reached them.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/Services.h"
#include "framework/networking/ReachabilityHandler.h"
#include "monetization/ads/AdvertisingManager.h"
#include "monetization/ads/DefaultAdvertisingTestData.h"
#include "platform/core/Application.h"
#include "support/EngineTest.h"

namespace adtest {

// Scripted ad modules, player and sound service under the advertising
// managers, the framework's and the game's.
using namespace Modules;
using namespace Modules::Advertising;
using Modules::General::ServicesInitialization::IInitializable;
using Modules::General::ServicesInitialization::InitializationStatus;
using R = AdActionResultType;

// ShowVideo records the placement and raises no event, so a request stays open until the test
// invokes the show or hide event itself.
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
    // Counts availability questions, which lets a test prove that the manager refused by its own
    // rules without asking the service. It is mutable because the question is a const method.
    mutable int asked = 0;
    std::vector<std::string> shown;
};
// Shows and hides are recorded separately, and hiding does not undo `ready` or the list of shows;
// the test works out from both what the manager wanted.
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
    // The modules are built with this object's address, so a copy of the service would share
    // modules that still refer to the first one. Keep it behind its shared pointer.
    FakeService()
        : video(std::make_shared<FakeVideo>(this)),
          interstitial(std::make_shared<FakeInterstitial>(this)),
          banner(std::make_shared<FakeBanner>(this)),
          modules{video, interstitial, banner} {}
    engine::Event<IInitializable*, InitializationStatus>& OnServiceInitialized() override { return initialized; }
    bool IsAsyncInitializationEnabled() const override { return false; }
    void PreInitialize() override {}
    void SetUserConsent(bool) override {}
    // Success is raised inside the call, so a test needs no frames before the service counts as
    // initialized.
    void Initialize() override { initialized(this, InitializationStatus::Success); }
    bool IsSupportedByCurrentPlatform() const override { return true; }
    std::string ServiceName() const override { return "fake"; }
    const std::vector<std::shared_ptr<IEventAds>>& SupportedAdsModules() const override { return modules; }

    engine::Event<IInitializable*, InitializationStatus> initialized;
    std::shared_ptr<FakeVideo> video;
    std::shared_ptr<FakeInterstitial> interstitial;
    std::shared_ptr<FakeBanner> banner;
    // Has to stay below the three module pointers: members are initialized in the order of
    // declaration, and this list is filled from them.
    std::vector<std::shared_ptr<IEventAds>> modules;
};

// Changing `level` or `deleted` raises nothing. The manager sees the new value when it next asks,
// and a test that needs the matching event has to raise it on the field.
struct PlayerInfo final : General::Abstraction::IAdvertisingNecessaryInfo {
    engine::Event<>& OnPurchasesListUpdate() override { return purchases; }
    bool IsPersonalDataDeleted() const override { return deleted; }
    engine::Event<>& OnPersonalDataDeletingDetect() override { return deleting; }
    int CurrentPlayerLevel() const override { return level; }
    engine::Event<int>& OnPlayerLevelUpdate() override { return levelUpdate; }
    engine::Event<> purchases, deleting;
    engine::Event<int> levelUpdate;
    bool deleted = false;
    // Level 1 is just high enough for the placements whose level limit rejects 0, so tests that do
    // not care about levels get their adverts.
    int level = 1;
};

// SetBlocked is the one call with an effect. The rest satisfy the interface with fixed answers,
// and the play methods return null because no audio source exists.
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
        // Reasons are added when unblocking too, so the last entry belongs to the latest call of
        // either kind.
        reasons.emplace_back(reason);
    }
    bool blocked = false;
    std::vector<std::string> reasons;
};

// Describes the fake together with the interface it is registered under; SetUp registers it by
// that pair of types.
inline auto DescribeType(Modules::Trellis::TypeTag<FakeSound>) {
    return Modules::Trellis::TypeSpec<FakeSound>("Fixture", "FakeSound").Implements<Modules::Sound::ISoundManager>();
}

class AdvertisingManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // The base class goes first, because the lines below already use its engine.
        EngineTest::SetUp();
        // Four frames make one second, which matches the once-a-second polling of the network
        // status.
        engine->SetFixedStep(0.25);
        // Comes before the reachability handler is touched, so that its first look finds a
        // connection.
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        Networking::ReachabilityHandler::Instance();
        sound = std::make_shared<FakeSound>();
        // The registered object is the one kept in `sound`, so tests read the very blocks that the
        // manager makes.
        General::Services::CreateServiceSingleton<Sound::ISoundManager, FakeSound>(sound);
    }
    // The switch for banners and interstitials is set before Initialize, so it already holds for
    // decisions made while starting. A second call replaces the manager.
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
    // Supplies the placements and their limits; names such as BeforeResult or 9ChestInterstitial
    // in the tests are meant for this data.
    std::shared_ptr<DefaultAdvertisingTestData> data = std::make_shared<DefaultAdvertisingTestData>();
    std::shared_ptr<FakeSound> sound;
    // Declared last and therefore destroyed first, while the fixture still holds the service,
    // player and data it was given.
    std::unique_ptr<AdvertisingManager> manager;
};

}  // namespace adtest
