/*
 * Runs the editor's own ad service from start to close without a network: modules load after a
 * delay, a show opens the placeholder canvas, and a close reports a result and starts the next
 * load. Make builds the service from the settings and attaches a recorder to its modules; Start
 * also initializes it, runs past the first load and clears the record. A test then acts, runs
 * frames and compares Take with the expected lines, since the modules report on a later frame and
 * not inside the call. Stored counters and the publisher's singletons decide whether a publisher
 * advert appears as well, so tests concerned with them set these first.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "monetization/ads/AdvertisingEditorBannerModuleImplementor.h"
#include "monetization/ads/AdvertisingEditorCanvas.h"
#include "monetization/ads/AdvertisingEditorInterstitialModuleImplementor.h"
#include "monetization/ads/AdvertisingEditorRewardedVideoModuleImplementor.h"
#include "monetization/ads/EditorAdvertisingServiceImplementor.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "publisher/ad/QuelbyADBannerLogic.h"
#include "publisher/ad/QuelbyADInterstitialLogic.h"
#include "support/EngineTest.h"

using namespace Modules::Advertising;
using Modules::General::ServicesInitialization::IInitializable;
using Modules::General::ServicesInitialization::InitializationStatus;

namespace {

// Keeps a missing text apart from an empty one: loads report two empty strings, while a successful
// show has null as its error.
std::string Show(const AdText& t) { return t ? "\"" + *t + "\"" : "null"; }

// Each event of every implementor as one line, in the order raised.
class EditorServiceTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Resolution and orientation are fixed before a test first asks for the canvas, because
        // its layout and the place of the close button depend on them.
        engine::Screen::SetResolution(1080, 1920);
        engine::Input::SetDeviceOrientation(engine::DeviceOrientation::Portrait);
    }

    // The settings are handed over here, so a test has to change them before this call. The
    // recorder is attached before Initialize, so the first loads are recorded too.
    void Make() {
        service = std::make_unique<EditorAdvertisingServiceImplementor>(settings);
        for (const auto& m : service->SupportedAdsModules()) Record(*m);
        banner = Module<AdvertisingEditorBannerModuleImplementor>();
        interstitial = Module<AdvertisingEditorInterstitialModuleImplementor>();
        video = Module<AdvertisingEditorRewardedVideoModuleImplementor>();
    }
    void Start() {
        Make();
        service->Initialize();
        // The default first delay is one second; the extra tenth makes sure that the load events
        // have arrived before they are discarded.
        RunSeconds(1.1f);
        events.clear();
    }

    // Finds a module by its concrete type and gives null when the settings left that kind out. The
    // service keeps ownership, so the pointer is good for as long as the service lives.
    template <class T>
    T* Module() {
        for (const auto& m : service->SupportedAdsModules())
            if (auto* t = dynamic_cast<T*>(m.get())) return t;
        return nullptr;
    }

    // Each line follows the argument order of its event, so the delay comes before the result in a
    // respond line and after it in a show line: "respond Banner 2 Success" but "show Banner
    // Success 0".
    void Record(IEventAds& m) {
        m.OnAdRespond() += [this](IAdvertisingService* s, AdModule k, int delay, AdActionResultType r,
                                  const AdText& error, const AdText& id) {
            EXPECT_EQ(s, service.get());
            events.push_back("respond " + engine::EnumToString(k) + " " + std::to_string(delay) + " " +
                             engine::EnumToString(r) + " " + Show(error) + " " + Show(id));
        };
        m.OnAdShow() += [this](IAdvertisingService*, AdModule k, AdActionResultType r, int delay, const AdText& error,
                               const AdText& id) {
            events.push_back("show " + engine::EnumToString(k) + " " + engine::EnumToString(r) + " " +
                             std::to_string(delay) + " " + Show(error) + " " + Show(id));
        };
        m.OnAdHide() +=
            [this](IAdvertisingService*, AdModule k, AdActionResultType r, const AdText& error, const AdText& id) {
                events.push_back("hide " + engine::EnumToString(k) + " " + engine::EnumToString(r) + " " + Show(error) +
                                 " " + Show(id));
            };
    }

    // Counts on sixty frames a second. Adding 0.5 rounds to the nearest frame, so 1.1 seconds give
    // 66 frames even if the product falls slightly below 66.
    void RunSeconds(float seconds) { engine->RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // Reads and empties the record in one step, so each comparison covers just the events since
    // the previous one.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    // Asks the template each time, which also creates the canvas if there is none yet.
    AdvertisingEditorCanvas* Canvas() { return AdvertisingEditorCanvas::Template().Instance(); }
    // Sends a tap through the input system instead of calling the handler, so layout, event system
    // and button are tested together. The two frames let the tap be handled and the hide be
    // reported, so callers can compare events right away.
    void TapCloseButton() {
        auto* rect = Canvas()->closeButton->gameObject()->GetComponent<engine::UI::RectTransform>();
        engine::Input::FeedTap(0, rect->screenRect().center());
        engine->RunFrames(2);
    }

    AdvertisingEditorSettings settings;
    std::unique_ptr<EditorAdvertisingServiceImplementor> service;
    AdvertisingEditorBannerModuleImplementor* banner = nullptr;
    AdvertisingEditorInterstitialModuleImplementor* interstitial = nullptr;
    AdvertisingEditorRewardedVideoModuleImplementor* video = nullptr;
    std::vector<std::string> events;
};

TEST_F(EditorServiceTest, StartsAtOnceAndReportsEachKindLoadedAfterItsFirstDelay) {
    // Longer than the one second of the other kinds, so the banner's load can be told apart from
    // theirs.
    settings.customBannerSettings.firstLoadDelay = 2;
    Make();
    EXPECT_EQ(service->ServiceName(), "editor");
    EXPECT_TRUE(service->IsSupportedByCurrentPlatform());
    EXPECT_TRUE(service->IsAsyncInitializationEnabled());
    ASSERT_EQ(service->SupportedAdsModules().size(), 3u);
    // The order is part of the check: banner, interstitial, rewarded video.
    EXPECT_EQ(service->SupportedAdsModules()[0].get(), static_cast<IEventAds*>(banner));
    EXPECT_EQ(service->SupportedAdsModules()[1].get(), static_cast<IEventAds*>(interstitial));
    EXPECT_EQ(service->SupportedAdsModules()[2].get(), static_cast<IEventAds*>(video));

    std::vector<InitializationStatus> started;
    service->OnServiceInitialized() += [&](IInitializable* s, InitializationStatus status) {
        EXPECT_EQ(s, service.get());
        started.push_back(status);
    };
    service->Initialize();
    // Success is reported inside Initialize, before a single advert has loaded; being initialized
    // does not mean that something can be shown.
    EXPECT_EQ(started, std::vector<InitializationStatus>{InitializationStatus::Success});
    // The checks fall on both sides of each delay: nothing at 0.9 seconds, the two one-second
    // kinds by 1.1, and the banner by 2.1.
    RunSeconds(0.9f);
    EXPECT_FALSE(interstitial->IsInterstitialAvailable());
    EXPECT_TRUE(Take().empty());
    RunSeconds(0.2f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"respond Interstitial 1 Success \"\" \"\"",
                                                "respond RewardedVideo 1 Success \"\" \"\""}));
    EXPECT_TRUE(interstitial->IsInterstitialAvailable());
    EXPECT_TRUE(video->IsVideoAvailable());
    EXPECT_FALSE(banner->IsBannerAvailable());
    RunSeconds(1.0f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"respond Banner 2 Success \"\" \"\""}));
    EXPECT_TRUE(banner->IsBannerAvailable());
}

TEST_F(EditorServiceTest, StartedOnAWorkerItsLoadsArriveOnTheMainThread) {
    Make();
    std::thread worker([this] { service->Initialize(); });
    // The worker is finished before a frame runs, so it never touches the record at the same time
    // as this thread.
    worker.join();
    const auto mainThread = std::this_thread::get_id();
    // The recorded lines do not tell which thread raised an event, so a second handler compares it
    // at that moment.
    banner->OnAdRespond() += [&](IAdvertisingService*, AdModule, int, AdActionResultType, const AdText&,
                                 const AdText&) { EXPECT_EQ(std::this_thread::get_id(), mainThread); };
    RunSeconds(1.1f);
    EXPECT_EQ(Take().size(), 3u);
    EXPECT_TRUE(banner->IsBannerAvailable());
}

TEST_F(EditorServiceTest, TheSettingsChooseTheKinds) {
    struct Case {
        int supportedModules;
        std::vector<AdModule> kinds;
    };
    // The number is a set of bits: 2 selects the interstitial alone, 5 = 7 - 2 the other two, and
    // 0 nothing. The kinds come out in the same order whichever bits are set.
    const Case cases[] = {{7, {AdModule::Banner, AdModule::Interstitial, AdModule::RewardedVideo}},
                          {2, {AdModule::Interstitial}},
                          {5, {AdModule::Banner, AdModule::RewardedVideo}},
                          {0, {}}};
    for (const Case& c : cases) {
        AdvertisingEditorSettings s;
        s.supportedModules = c.supportedModules;
        EXPECT_EQ(s.SupportedModules(), c.kinds) << c.supportedModules;
        // Not initialized on purpose: the modules exist as soon as the service is constructed.
        EditorAdvertisingServiceImplementor made(s);
        ASSERT_EQ(made.SupportedAdsModules().size(), c.kinds.size());
        for (std::size_t i = 0; i < c.kinds.size(); ++i) {
            EXPECT_EQ(dynamic_cast<EventAdsImplementor&>(*made.SupportedAdsModules()[i]).AdModule(), c.kinds[i]);
        }
    }
}

TEST_F(EditorServiceTest, BannerShowsCountFourTimesThenSwitchThePublisherBannerOn) {
    Start();
    QuelbyADBannerLogic* publisher = QuelbyADBannerLogic::Instance();
    publisher->HaveADPos = true;  // as after the publisher's configuration
    // The stored counter rises to 4 and stays there. The decision uses the value from before the
    // show: the fourth show finds 3 and leaves the publisher's banner off, the fifth finds 4 and
    // switches it on. The sixth confirms that this lasts.
    for (int show = 1; show <= 6; ++show) {
        banner->ShowBanner("Main");
        EXPECT_TRUE(Take().empty()) << "the show is reported a tick later";
        engine->RunFrames(1);
        EXPECT_EQ(Take(), (std::vector<std::string>{"show Banner Success 0 null \"adIdentifier\""})) << show;
        // A banner on screen is not available again until it has been hidden and the next load has
        // come in.
        EXPECT_FALSE(banner->IsBannerAvailable());
        EXPECT_EQ(engine::PlayerPrefs::GetInt("QYBanner"), std::min(show, 4)) << show;
        EXPECT_EQ(publisher->BannerEnable, show >= 5) << show;
        // The location moves together with the first show that enables the publisher's banner and
        // is not moved back by the hide.
        EXPECT_EQ(publisher->QYBannerLocation,
                  show >= 5 ? QYBannerLocationEnum::MiddleDown : QYBannerLocationEnum::MiddleUP);
        EXPECT_EQ(Canvas()->bannerView->viewText->text(), "BANNER: Main");
        // The strip receives its text, but its object stays hidden, so the text is the visible
        // trace of the show.
        EXPECT_FALSE(Canvas()->bannerView->gameObject()->activeSelf());

        banner->HideBanner();
        // The publisher's banner goes off inside the call, while the module's own hide event needs
        // a frame.
        EXPECT_FALSE(publisher->BannerEnable);
        engine->RunFrames(1);
        EXPECT_EQ(Take(), (std::vector<std::string>{"hide Banner Success null \"adIdentifier\""}));
        // Just past the two seconds that the module waits before loading again.
        RunSeconds(2.1f);
        EXPECT_EQ(Take(), (std::vector<std::string>{"respond Banner 2 Success \"\" \"\""}));
        EXPECT_TRUE(banner->IsBannerAvailable());
    }
}

TEST_F(EditorServiceTest, InterstitialRequestsFollowTheCountersAndAlwaysEndInSkip) {
    Start();
    QuelbyADInterstitialLogic* publisher = QuelbyADInterstitialLogic::Instance();
    struct Case {
        int cpad, waitIndex;
        bool ready;
        int cpadAfter, waitIndexAfter;
        bool publisherShown;
    };
    // The first counter has to reach 2 before the second one moves. From then on a ready publisher
    // is shown at 0, 2 and 100, while 1 and 99 only count onwards. If the publisher is not ready,
    // the index stays, so {2, 2, false} keeps its turn for the next request. A show at 100 starts
    // again from 0.
    const Case cases[] = {
        {0, 0, true, 1, 0, false},    {1, 0, true, 2, 0, false},  {2, 0, true, 2, 1, true},
        {2, 1, true, 2, 2, false},    {2, 2, false, 2, 2, false}, {2, 2, true, 2, 3, true},
        {2, 99, true, 2, 100, false}, {2, 100, true, 2, 0, true}, {2, 100, false, 2, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cpad) + "/" + std::to_string(c.waitIndex) + (c.ready ? " ready" : ""));
        // The counters and the publisher outlive a row, so each row sets them all again; a
        // callback left from an earlier row would look like a new publisher show.
        engine::PlayerPrefs::SetInt("QYCPAD", c.cpad);
        engine::PlayerPrefs::SetInt("QY_WaitIndex", c.waitIndex);
        publisher->ADReady = c.ready;
        publisher->WaitTime = 0;
        publisher->OnAdFinshResult = nullptr;

        interstitial->ShowInterstitial("BeforeResult");
        EXPECT_EQ(engine::PlayerPrefs::GetInt("QYCPAD"), c.cpadAfter);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("QY_WaitIndex"), c.waitIndexAfter);
        // A callback set on the publisher is the sign that it was asked to show its advert.
        EXPECT_EQ(static_cast<bool>(publisher->OnAdFinshResult), c.publisherShown);
        EXPECT_FALSE(Canvas()->fullScreenAdView->activeSelf()) << "shown and closed in one call";
        engine->RunFrames(1);
        // The request yields a hide and no show line. It ends in Skip because the panel is closed
        // while its countdown has barely begun, whether or not the publisher was shown.
        EXPECT_EQ(Take(), (std::vector<std::string>{"hide Interstitial Skip null \"adIdentifier\""}));
        // Unlike a banner or video, the interstitial counts as available before its next load has
        // been reported.
        EXPECT_TRUE(interstitial->IsInterstitialAvailable());
        RunSeconds(2.1f);
        EXPECT_EQ(Take(), (std::vector<std::string>{"respond Interstitial 2 Success \"\" \"\""}));
    }
}

TEST_F(EditorServiceTest, AnInterstitialWithoutCountdownClosesWithSuccess) {
    // With a duration of zero nothing is left of the countdown when the panel closes, so the same
    // immediate close gives Success instead of Skip.
    settings.videoSettings.fullScreenAdDuration = 0;
    Start();
    interstitial->ShowInterstitial("Pause");
    engine->RunFrames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"hide Interstitial Success null \"adIdentifier\""}));
}

TEST_F(EditorServiceTest, ARewardedVideoCountsDownAndItsCloseButtonReportsSkipOrSuccess) {
    Start();
    video->ShowVideo("Video");
    AdvertisingEditorCanvas* canvas = Canvas();
    ASSERT_NE(canvas, nullptr);
    // Unlike an interstitial, the video leaves the panel open when the call returns.
    EXPECT_TRUE(canvas->fullScreenAdView->activeSelf());
    EXPECT_TRUE(canvas->closeButton->gameObject()->activeSelf());
    EXPECT_EQ(canvas->fullScreenAdText->text(), "RewardedVideo");
    EXPECT_EQ(canvas->placementText->text(), "Video");
    engine->RunFrames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"show RewardedVideo Success 0 null \"adIdentifier\""}));
    EXPECT_FALSE(video->IsVideoAvailable());
    EXPECT_EQ(canvas->timerText->text(), "15");
    RunSeconds(0.5f);
    EXPECT_EQ(canvas->timerText->text(), "15");  // the ceiling of 14.5
    // About three seconds have passed in total, so 12 of the 15 remain.
    RunSeconds(2.5f);
    EXPECT_EQ(canvas->timerText->text(), "12");

    // Closing with time left gives Skip and also sets the displayed countdown to 0.
    TapCloseButton();
    EXPECT_FALSE(canvas->fullScreenAdView->activeSelf());
    EXPECT_EQ(Take(), (std::vector<std::string>{"hide RewardedVideo Skip null \"adIdentifier\""}));
    EXPECT_EQ(canvas->timerText->text(), "0");
    // The next show has to wait for the reload, which takes two seconds from the close.
    RunSeconds(2.1f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"respond RewardedVideo 2 Success \"\" \"\""}));

    video->ShowVideo("Video");
    // Half a second longer than the countdown. The panel does not close by itself; it waits at 0
    // for the button, which now reports Success.
    RunSeconds(15.5f);
    EXPECT_EQ(canvas->timerText->text(), "0");
    // Drops the show line so that the comparison below sees the hide alone.
    Take();
    TapCloseButton();
    EXPECT_EQ(Take(), (std::vector<std::string>{"hide RewardedVideo Success null \"adIdentifier\""}));
}

TEST_F(EditorServiceTest, AHotKeyClosesWithItsResultAndLeavesTheCloseButtonWorking) {
    // The two keys carry different results. Space is pressed right after the start, when the close
    // button would give Skip, so Success must come from the key.
    settings.rewardedVideoModuleSettings.hotKeys = {{engine::KeyCode::Escape, AdActionResultType::Skip},
                                                    {engine::KeyCode::Space, AdActionResultType::Success}};
    Start();
    video->ShowVideo("Video");
    engine->RunFrames(1);
    Take();
    engine::Input::FeedKey(engine::KeyCode::Space, true);
    // The key is held over two frames, one to notice it and one to report the hide, and is then
    // released so that it cannot close the next advert.
    engine->RunFrames(2);
    engine::Input::FeedKey(engine::KeyCode::Space, false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"hide RewardedVideo Success null \"adIdentifier\""}));
    EXPECT_FALSE(Canvas()->fullScreenAdView->activeSelf());
    RunSeconds(2.1f);
    Take();

    // The next advert's close button still answers.
    video->ShowVideo("Video");
    engine->RunFrames(1);
    Take();
    // The countdown has just begun again, so the button answers Skip; the Success of the hot key
    // has not carried over.
    TapCloseButton();
    EXPECT_EQ(Take(), (std::vector<std::string>{"hide RewardedVideo Skip null \"adIdentifier\""}));
}

TEST_F(EditorServiceTest, AHotKeyAfterABannerShowHidesTheBannerEvenWhenAlreadyHidden) {
    settings.customBannerSettings.hotKeys = {{engine::KeyCode::Escape, AdActionResultType::Skip}};
    Start();
    QuelbyADBannerLogic* publisher = QuelbyADBannerLogic::Instance();
    publisher->HaveADPos = true;
    // Puts the counter where four earlier shows would have left it, so this first show already
    // enables the publisher's banner.
    engine::PlayerPrefs::SetInt("QYBanner", 4);
    banner->ShowBanner("Main");
    engine->RunFrames(1);
    EXPECT_TRUE(publisher->BannerEnable);
    banner->HideBanner();
    engine->RunFrames(1);
    // Drops the show and the ordinary hide, so the line expected at the end can only come from the
    // key.
    Take();

    // The hot key set up by the show is still active after HideBanner, so it hides once more and
    // reports its own result, Skip.
    engine::Input::FeedKey(engine::KeyCode::Escape, true);
    engine->RunFrames(2);
    engine::Input::FeedKey(engine::KeyCode::Escape, false);
    EXPECT_FALSE(publisher->BannerEnable);
    EXPECT_EQ(Take(), (std::vector<std::string>{"hide Banner Skip null \"adIdentifier\""}));
}

}  // namespace
