/*
 * Plays through the rules by which the advertising manager grants, refuses and answers requests. A
 * request passes the manager's own checks and reaches a fake module, the test raises that module's
 * events, and the manager turns them into one answer for the caller, a sound block and a new
 * interstitial delay. Time moves in two ways: frames of a quarter second drive the polling of the
 * network, and Clock::Advance jumps ahead without running frames.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "monetization/ads/AdvertisingManager.h"
#include "platform/core/GameObject.h"
#include "platform/time/Clock.h"
#include "tests/monetization/ads/AdvertisingFixture.h"

using namespace Modules;
using namespace Modules::Advertising;
using Modules::General::ServicesInitialization::IInitializable;
using Modules::General::ServicesInitialization::InitializationStatus;
using R = AdActionResultType;
using namespace adtest;

namespace {

TEST_F(AdvertisingManagerTest, RulesDecideWithTheSettingOff) {
    struct Case {
        const char* what;
        AdModule module;
        const char* placement;
        int level;
        bool deleted;
        bool available;
    };
    // Neighbouring rows mostly differ in one field, which shows what tipped the decision.
    // BeforeResult passes at level 1 and fails at 0, so the level has to exceed the limit, while
    // FreeUpgrade passes at 0. Deleted personal data refuses the video as well as the
    // interstitial.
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
    // One manager serves the whole table. Nothing is shown between rows, so no interstitial delay
    // builds up and their order does not matter.
    Start(false);
    for (const auto& c : cases) {
        info->level = c.level;
        info->deleted = c.deleted;
        EXPECT_EQ(Available(c.module, c.placement), c.available) << c.what;
    }
    // The row without a kind is refused like the others, and it also leaves this error in the log.
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "None is not implemented!"));
}

TEST_F(AdvertisingManagerTest, ThisPlayerGetsNoBannerNorInterstitialWithoutAskingTheServices) {
    Start(true);
    for (const char* placement :
         {"Default", "BeforeResult", "9ChestInterstitial", "Default_WithoutTimeAndMinLevelLimit", "Unknown"})
        EXPECT_FALSE(Available(AdModule::Interstitial, placement)) << placement;
    EXPECT_FALSE(Available(AdModule::Banner, "Default"));
    // The fakes would have said yes, so zero questions mean that the setting decided before a
    // module was reached.
    EXPECT_EQ(service->interstitial->asked, 0);
    EXPECT_EQ(service->banner->asked, 0);
    // The setting leaves rewarded videos alone.
    EXPECT_TRUE(Available(AdModule::RewardedVideo, "Default"));

    std::vector<R> answers;
    manager->TryShowAdByModule(AdModule::Interstitial, "BeforeResult", [&](R r) { answers.push_back(r); });
    manager->TryShowAdByModule(AdModule::Banner, "Default", [&](R r) { answers.push_back(r); });
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    // Four steps of 0.25 make the second that the poll needs; before that the handler would still
    // report a connection.
    engine->RunFrames(4);  // the status is polled once a second
    ASSERT_EQ(Networking::ReachabilityHandler::Instance().NetworkStatus(), Networking::NetworkStatus::NotReachable);
    manager->TryShowAdByModule(AdModule::Interstitial, "BeforeResult", [&](R r) { answers.push_back(r); });
    // The setting is off for the third request too, yet it answers NoInternet, so a missing
    // connection takes precedence over the setting.
    EXPECT_EQ(answers, (std::vector<R>{R::NotAvailable, R::NotAvailable, R::NoInternet}));
    EXPECT_TRUE(service->banner->shown.empty());
}

TEST_F(AdvertisingManagerTest, VideoShownAndClosedBlocksSoundAndRestartsTheInterstitialDelay) {
    Start(false);
    std::vector<R> answers;
    manager->TryShowAdByModule(AdModule::RewardedVideo, "FreeUpgrade", [&](R r) { answers.push_back(r); });
    ASSERT_EQ(service->video->shown, std::vector<std::string>{"FreeUpgrade"});
    // The request alone makes the manager count as showing, before the module has reported
    // anything.
    EXPECT_TRUE(manager->IsFullScreenAdShowing());
    // The fake is still ready; the refusal comes from the advert already on screen.
    EXPECT_FALSE(Available(AdModule::RewardedVideo, "Default"));
    // The sound is blocked by the reported show, and the hide below releases it.
    service->video->Invoke_OnAdShow(R::Success, 0, std::nullopt, std::string("u"));
    EXPECT_TRUE(sound->blocked);
    service->video->Invoke_OnAdHide(R::Success, std::nullopt, std::string("u"));
    EXPECT_FALSE(sound->blocked);
    EXPECT_EQ(sound->reasons.back(), "Modules.Advertising.AdvertisingManager");
    // Show and hide have both been reported by now, and the caller has still received a single
    // answer.
    EXPECT_EQ(answers, std::vector<R>{R::Success});

    // The steps add up: 29 seconds after the hide is too early, and 29 + 1 = 30 passes, so the
    // limit itself is included.
    const std::pair<double, bool> delays[] = {{29.0, false}, {1.0, true}};
    for (const auto& [seconds, passes] : delays) {
        engine::Clock::Advance(engine::TimeSpan::FromSeconds(seconds));
        EXPECT_EQ(Available(AdModule::Interstitial, "BeforeResult"), passes) << seconds;
    }
}

TEST_F(AdvertisingManagerTest, FailedFullScreenShowAnswersOnceAndUnblocksTheSound) {
    Start(false);
    // The video goes first, and its late hide starts the interstitial delay. Without the clock
    // jump at the end of the round, the interstitial request would be refused and never reach its
    // module.
    for (AdModule module : {AdModule::RewardedVideo, AdModule::Interstitial}) {
        std::vector<R> answers;
        manager->TryShowAdByModule(module, "BeforeResult", [&](R r) { answers.push_back(r); });
        // Both branches are cast to the common interface because a conditional expression needs
        // one type.
        IEventAds& implementor = module == AdModule::RewardedVideo ? static_cast<IEventAds&>(*service->video)
                                                                   : static_cast<IEventAds&>(*service->interstitial);
        // A failed show ends the request at once: the caller gets the error and the manager no
        // longer counts as showing.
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
    // A banner request is answered by the show, without waiting for a hide as a full-screen advert
    // might.
    EXPECT_EQ(answers, std::vector<R>{R::Success});

    // Locks are held by name. The first one hides the banner and the second changes nothing;
    // releasing "a" leaves "b" in force, and releasing a name that was never taken has no effect.
    // One hide and still one show are expected until "b" goes too.
    manager->LockAd(AdModule::Banner, "a");
    manager->LockAd(AdModule::Banner, "b");
    manager->UnlockAd(AdModule::Banner, "a");
    manager->UnlockAd(AdModule::Banner, "never");
    EXPECT_EQ(service->banner->hidden, 1);
    EXPECT_EQ(service->banner->shown.size(), 1u);
    manager->UnlockAd(AdModule::Banner, "b");
    EXPECT_EQ(service->banner->shown.size(), 2u);  // still wanted: shown again

    answers.clear();
    // The fake raises no hide event, so Success here comes from the manager itself. This hide also
    // drops the wish for a banner, unlike a lock.
    manager->TryHideAdByModule(AdModule::Banner, [&](R r) { answers.push_back(r); });
    EXPECT_EQ(service->banner->hidden, 2);
    EXPECT_FALSE(manager->IsBannerShowingNow());
    EXPECT_EQ(answers, std::vector<R>{R::Success});
    // The framework manager asks for the "Default" banner at every successful load.
    service->banner->Invoke_OnAdRespond(0, R::Success, std::nullopt, std::nullopt);
    // A hide by request therefore lasts until the next successful load: the count of shows goes
    // from 2 to 3.
    EXPECT_TRUE(manager->IsBannerShowingNow());
    EXPECT_EQ(service->banner->shown.size(), 3u);
}
}  // namespace
