/*
 * Runs the game's advertising manager against a fake ad service and checks what it tells the game.
 * Each test initialises a CustomAdvertisingManager with the fixture's service, info and data, then
 * drives the fake banner or video by hand and reads availability, callback answers, the mute state
 * or the error log. The level reaches the manager through the LevelsManager singleton, so a test
 * that needs a flight has to build that object first. Video answers are gathered in vectors, so a
 * missing or doubled answer fails as well as a wrong one.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "flight/AudioManager.h"
#include "flight/CustomAdvertisingManager.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "platform/core/GameObject.h"
#include "tests/monetization/ads/AdvertisingFixture.h"

using namespace Modules;
using namespace Modules::Advertising;
using Modules::General::ServicesInitialization::IInitializable;
using Modules::General::ServicesInitialization::InitializationStatus;
using R = AdActionResultType;
using namespace adtest;

namespace {

// The run's level, in the given state.
Level* MakeLevel(LevelState state) {
    // The component becomes what LevelsManager::Instance() returns. The level is not passed to the
    // advertising manager by any test, so without this object there is no flight to find.
    auto* levels = engine::GameObject::Create("Levels")->AddComponent<LevelsManager>();
    levels->currentLevel = engine::GameObject::Create("Level")->AddComponent<Level>();
    levels->currentLevel->currentLevelState = state;
    return levels->currentLevel;
}

TEST_F(AdvertisingManagerTest, GameRulesFollowTheLevelStateAndTheSubscriptionPopups) {
    struct Case {
        const char* what;
        AdModule module;
        LevelState state;
        bool bannerReady;
        bool available;
        bool bannerAsked;
    };
    // The second row separates asking from having: in flight the service is asked although no
    // banner is loaded, and the answer is false. The three rows outside the flight have a loaded
    // banner, so there the level state alone refuses, before the service is asked.
    const Case cases[] = {
        {"banner while flying", AdModule::Banner, LevelState::Flying, true, true, true},
        {"banner while flying, none loaded", AdModule::Banner, LevelState::Flying, false, false, true},
        {"banner waiting for the kick", AdModule::Banner, LevelState::WaitingKick, true, false, false},
        {"banner in the menu", AdModule::Banner, LevelState::MainMenu, true, false, false},
        {"banner at the finish", AdModule::Banner, LevelState::Finish, true, false, false},
        {"interstitial, no subscription popup", AdModule::Interstitial, LevelState::MainMenu, true, true, false},
    };
    Level* level = MakeLevel(LevelState::None);
    CustomAdvertisingManager game;
    // Banners and interstitials start switched off, so without this call the rows that expect true
    // would fail.
    game.SetBannerAndInterstitialOff(false);
    game.Initialize({service}, info, {data}, nullptr, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The state changes after Initialize, so the rows pass only if the manager reads it at
        // each query.
        level->currentLevelState = c.state;
        service->banner->ready = c.bannerReady;
        // The fake keeps counting across rows; without the reset the asks of the first two rows
        // would show up in the later ones.
        service->banner->asked = 0;
        const char* placement = c.module == AdModule::Banner ? "Default" : "BeforeResult";
        EXPECT_EQ(game.IsAdModuleByPlacementAvailable(c.module, placement), c.available);
        EXPECT_EQ(service->banner->asked > 0, c.bannerAsked);
    }
    // Without a level there is no flight, so no banner.
    LevelsManager::Instance()->currentLevel = nullptr;
    EXPECT_FALSE(game.IsAdModuleByPlacementAvailable(AdModule::Banner, "Default"));
}

TEST_F(AdvertisingManagerTest, ShowVideoAsksForTheNoInternetOrNoVideoPopup) {
    struct Case {
        const char* what;
        bool online;
        bool ready;
        const char* popup;  // the popup asked for, or null
        bool answer;
    };
    // The offline row has a video ready, so it shows that the missing connection decides before
    // the loaded video does.
    const Case cases[] = {
        {"offline", false, true, "NoInternet", false},
        {"no video loaded", true, false, "NoVideo", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Application::SetInternetReachability(c.online
                                                         ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                         : engine::NetworkReachability::NotReachable);
        // A changed reachability is noticed only at a poll, so frames must pass before ShowVideo,
        // or the row would be judged by the status of the row before.
        engine->RunFrames(4);  // the status is polled once a second
        CustomAdvertisingManager game;
        game.Initialize({service}, info, {data}, nullptr, nullptr);
        service->video->ready = c.ready;
        service->video->shown.clear();
        std::vector<bool> answers;
        game.ShowVideo([&](bool shown) { answers.push_back(shown); }, CustomAdPlacementType::Default);
        // No frame runs after ShowVideo, so a refusal has to answer exactly once, within the call.
        EXPECT_EQ(answers, std::vector<bool>{c.answer});
        // No popup templates here: the popup manager reports each request it cannot open.
        const std::string request = std::string("There is no popup prefab with type ") + c.popup;
        const auto errors = log->messages(engine::LogType::Error);
        EXPECT_EQ(std::count(errors.begin(), errors.end(), request), 1);
        // Together with the count above this rules out a second popup request or any other error
        // in the same refusal.
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_TRUE(service->video->shown.empty());
        // The log outlives the row; the next one counts its errors from zero.
        log->Clear();
    }
}

TEST_F(AdvertisingManagerTest, AFullScreenAdvertMutesFromItsShowToItsHideWithTheShellAsSender) {
    auto* game = engine::GameObject::Create("Game")->AddComponent<GameManager>();
    auto* audio = engine::GameObject::Create("Audio")->AddComponent<AudioManager>();
    CustomAdvertisingManager manager;
    manager.Initialize({service}, info, {data}, nullptr, nullptr);
    ASSERT_FALSE(audio->IsMuteSounds());

    std::vector<bool> answers;
    manager.ShowVideo([&](bool shown) { answers.push_back(shown); }, CustomAdPlacementType::FreeUpgrade);
    // The fake shows nothing by itself: the show and hide events are raised by hand, which lets
    // the test look at the sound between them.
    service->video->Invoke_OnAdShow(R::Success, 0, std::nullopt, std::nullopt);
    EXPECT_TRUE(audio->IsMuteSounds());
    audio->UnMuteSounds(audio);  // a different sender does not lift it
    EXPECT_TRUE(audio->IsMuteSounds());
    service->video->Invoke_OnAdHide(R::Success, std::nullopt, std::nullopt);
    EXPECT_FALSE(audio->IsMuteSounds());
    // The answer is given once for the whole advert, not once for the show and again for the hide.
    EXPECT_EQ(answers, std::vector<bool>{true});

    // A failed show neither mutes nor keeps the sound blocked.
    manager.ShowVideo(nullptr, CustomAdPlacementType::FreeUpgrade);
    // No hide event follows a failed show, so a mute made here would never be lifted. The null
    // callback must also be tolerated.
    service->video->Invoke_OnAdShow(R::Error, 0, std::string("failed"), std::nullopt);
    EXPECT_FALSE(audio->IsMuteSounds());
    EXPECT_FALSE(sound->blocked);
    (void)game;
}

TEST_F(AdvertisingManagerTest, GameManagerHoldsOneBannerLockAndAnswersInterstitialsAtOnce) {
    MakeLevel(LevelState::Flying);
    CustomAdvertisingManager game;
    game.SetBannerAndInterstitialOff(false);
    game.Initialize({service}, info, {data}, nullptr, nullptr);
    game.HideBanner();
    // The second hide must not add a second lock: the single ShowBanner below has to undo both, or
    // the last check of this manager would stay false.
    game.HideBanner();
    EXPECT_FALSE(game.IsAdModuleByPlacementAvailable(AdModule::Banner, "Default"));
    game.LockAd(AdModule::Banner, "other");
    game.ShowBanner();
    EXPECT_FALSE(game.IsAdModuleByPlacementAvailable(AdModule::Banner, "Default"));  // the other owner's lock stays
    game.UnlockAd(AdModule::Banner, "other");
    EXPECT_TRUE(game.IsAdModuleByPlacementAvailable(AdModule::Banner, "Default"));

    CustomAdvertisingManager player;  // banners and interstitials off, as in the game's data
    // A service of its own keeps the first manager's banner and video out of this half.
    player.Initialize({std::make_shared<FakeService>()}, info, {data}, nullptr, nullptr);
    int answered = 0;
    player.ShowInterstitial("BeforeResult", [&] { ++answered; });
    // With interstitials off the callback still comes, and within the call, so code that continues
    // in it is not left waiting.
    EXPECT_EQ(answered, 1);
    std::vector<bool> videos;
    player.ShowVideo([&](bool shown) { videos.push_back(shown); }, CustomAdPlacementType::FreeUpgrade);
    // The request alone counts as a full-screen advert, before any show event, and its answer
    // stays open. The switch for banners and interstitials does not stop videos.
    EXPECT_TRUE(player.IsFullScreenAdShowing());
    EXPECT_TRUE(videos.empty());
}

}  // namespace
