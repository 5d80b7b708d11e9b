/*
 * Checks which analytics events the ad tracker sends and how often, then the default ad settings
 * and the rewarded video schedule. The fixture sets a recording sink on the publisher log and
 * registers an analytics manager as a service, so the tests compare the names of sent events in
 * order. Availability checks are limited by a last send time kept in the preferences for each kind
 * and placement. The clock and the preferences are therefore shared state, and each check depends
 * on the ones before it.
 */
#include <map>
#include <string>
#include <vector>

#include "framework/CustomPrefs.h"
#include "framework/Services.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/PublisherEventLog.h"
#include "monetization/ads/AdAnalyticsTracker.h"
#include "monetization/ads/DefaultAdvertisingTestData.h"
#include "monetization/ads/IAdvertisingService.h"
#include "monetization/ads/RewardedVideoPlacements.h"
#include "platform/core/Exceptions.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Clock.h"
#include "support/EngineTest.h"

using namespace Modules;
using namespace Modules::Advertising;
using Modules::General::Abstraction::AbTestRvSettings;
using State = Modules::General::Abstraction::RewardedVideoShowingAdsState;

namespace {

// Stands in for an ad service where only the name matters, since it becomes part of the event
// names, as in editor_video_availability_check. The remaining members do nothing or give fixed
// answers.
struct NamedService final : IAdvertisingService {
    explicit NamedService(std::string name) : name(std::move(name)) {}
    engine::Event<IInitializable*, General::ServicesInitialization::InitializationStatus>& OnServiceInitialized()
        override {
        return initialized;
    }
    bool IsAsyncInitializationEnabled() const override { return false; }
    void PreInitialize() override {}
    void SetUserConsent(bool) override {}
    void Initialize() override {}
    bool IsSupportedByCurrentPlatform() const override { return true; }
    std::string ServiceName() const override { return name; }
    const std::vector<std::shared_ptr<IEventAds>>& SupportedAdsModules() const override { return modules; }

    std::string name;
    // This field and the list below it back the methods that return references, so they must live
    // as long as the service.
    engine::Event<IInitializable*, General::ServicesInitialization::InitializationStatus> initialized;
    std::vector<std::shared_ptr<IEventAds>> modules;
};

// Keeps event names in the order sent and drops the parameters, so these tests do not notice a
// change in parameter values.
struct RecordingSink final : Analytics::PublisherEventLog::Sink {
    void QYSendEvent(const std::string& name, const Analytics::EventParameters&) override { sent.push_back(name); }
    std::vector<std::string> sent;
};

class AdAnalyticsTrackerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The fixture keeps its own pointer to the sink, because the tests read and clear the list
        // after the log has been given it.
        sink = std::make_shared<RecordingSink>();
        Analytics::PublisherEventLog::SetSink(sink);
        General::Services::CreateServiceSingleton<Analytics::IAnalyticsManager, Analytics::AnalyticsManager>(
            std::make_shared<Analytics::AnalyticsManager>());
    }
    std::shared_ptr<RecordingSink> sink;
    NamedService editor{"editor"};
};

TEST_F(AdAnalyticsTrackerTest, AvailabilityCheckThrottleHoldsAcrossARestart) {
    // Stored preferences are needed to imitate a restart. The setting is not tied to this fixture
    // object, so the test switches it back at the end.
    engine::PlayerPrefs::SetInMemory(false);
    struct Case {
        double secondsApart;
        std::vector<std::string> sent;
    };
    // The interval for rewarded video is 10 seconds. After 9 the second check is held back and
    // only one event is sent, while after exactly 10 it goes out, so the limit itself counts as
    // passed.
    const Case cases[] = {
        {9.0, {"editor_video_availability_check"}},
        {10.0, {"editor_video_availability_check", "editor_video_availability_check"}},
    };
    for (const auto& c : cases) {
        // Without this the first check of the second case would find a time stored only 9 seconds
        // earlier and be held back.
        engine::PlayerPrefs::DeleteAll();
        sink->sent.clear();
        DefaultAdvertisingTestData data;
        {
            // The inner block destroys this tracker before the reload, so only the stored time can
            // carry the limit over to the next one.
            AdAnalyticsTracker tracker;
            tracker.ShareAdvertisingAvailabilityEventInfo(data.advertisingAvailabilityEventInfo());
            tracker.SendAdAvailabilityCheck(editor, AdModule::RewardedVideo, true, "Default");
        }
        // A new launch: memory dropped, the stored time read back.
        engine::PlayerPrefs::Load();
        engine::Clock::Advance(engine::TimeSpan::FromSeconds(c.secondsApart));
        AdAnalyticsTracker tracker;
        tracker.ShareAdvertisingAvailabilityEventInfo(data.advertisingAvailabilityEventInfo());
        // The availability flag has changed from true to false, yet the interval still applies: a
        // new answer is no reason to send early.
        tracker.SendAdAvailabilityCheck(editor, AdModule::RewardedVideo, false, "Default");
        EXPECT_EQ(sink->sent, c.sent) << c.secondsApart;
        // The key joins the kind and the placement. Both ways of reading it must give the same
        // time.
        EXPECT_EQ(AdAnalyticsTracker::GetLastSendAvailabilityEventTime("video", "Default"),
                  CustomPrefs::GetDateTime("last_send_video_Default"));
        EXPECT_TRUE(engine::PlayerPrefs::HasKey("last_send_video_Default"));
    }
    engine::PlayerPrefs::SetInMemory(true);
}

TEST_F(AdAnalyticsTrackerTest, ChecksAreKeptPerKindAndPlacementAndBannersNeverReport) {
    AdAnalyticsTracker tracker;
    // A banner interval of 0 would never hold a check back by time, so the missing banner event
    // shows that the kind itself is left out.
    tracker.SetAdvertisingAvailabilityEventInfo(
        {{AdModule::RewardedVideo, 10}, {AdModule::Interstitial, 15}, {AdModule::Banner, 0}});
    tracker.SendAdAvailabilityCheck(editor, AdModule::RewardedVideo, true, "Default");
    tracker.SendAdAvailabilityCheck(editor, AdModule::RewardedVideo, true, "FreeUpgrade");
    tracker.SendAdAvailabilityCheck(editor, AdModule::Interstitial, true, "Default");
    tracker.SendAdAvailabilityCheck(editor, AdModule::Banner, true, "Default");
    // No time has passed since the first check of this kind and placement, so it is held back.
    // Five calls give three events.
    tracker.SendAdAvailabilityCheck(editor, AdModule::RewardedVideo, true, "Default");
    EXPECT_EQ(sink->sent,
              (std::vector<std::string>{"editor_video_availability_check", "editor_video_availability_check",
                                        "editor_interstitial_availability_check"}));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("last_send_banner_Default"));
    // A kind without an interval sends nothing.
    sink->sent.clear();
    AdAnalyticsTracker bare;
    // This placement was not used before, so no stored time can explain the silence. Only the
    // missing interval does.
    bare.SendAdAvailabilityCheck(editor, AdModule::RewardedVideo, true, "Elsewhere");
    EXPECT_TRUE(sink->sent.empty());
}

TEST_F(AdAnalyticsTrackerTest, AnUnreadableStoredTimeCountsAsNeverSent) {
    AdAnalyticsTracker tracker;
    tracker.SetAdvertisingAvailabilityEventInfo({{AdModule::RewardedVideo, 10}});
    // Covers text that is no number, a number followed by letters, which must not be read as 12,
    // and a number too large for 64 bits.
    for (const char* stored : {"x", "12abc", "99999999999999999999"}) {
        SCOPED_TRACE(stored);
        sink->sent.clear();
        // Written again in each round, because a successful send replaces the stored text with a
        // real time.
        engine::PlayerPrefs::SetString("last_send_video_Default", stored);
        // The minimum date lies so far back that the 10 seconds have long passed, so the following
        // check is sent.
        EXPECT_EQ(AdAnalyticsTracker::GetLastSendAvailabilityEventTime("video", "Default"), engine::DateTime::MinValue);
        tracker.SendAdAvailabilityCheck(editor, AdModule::RewardedVideo, true, "Default");
        EXPECT_EQ(sink->sent, (std::vector<std::string>{"editor_video_availability_check"}));
    }
}

TEST_F(AdAnalyticsTrackerTest, ServiceEventsByKind) {
    AdAnalyticsTracker tracker;
    // The same six calls are made for both kinds. The banner leaves three events, revenue, show
    // and click, while the interstitial leaves all six.
    for (AdModule module : {AdModule::Banner, AdModule::Interstitial}) {
        tracker.SendAdRequested(editor, module, std::string("u"));
        tracker.SendAdRespond(editor, module, 1, AdActionResultType::Success, std::nullopt, std::string("u"));
        tracker.SendImpressionDataReceive(editor, module, std::string("{}"), std::string("u"), 0.5f);
        tracker.SendAdShow(editor, module, AdActionResultType::Success, 1, std::nullopt, std::string("u"),
                           std::string("P"));
        tracker.SendAdClick(editor, module, std::string("u"), std::string("P"));
        tracker.SendAdExpire(editor, module, 1, std::string("u"));
    }
    // The revenue event does not name the kind, so it appears twice with the same text, once from
    // each round.
    EXPECT_EQ(sink->sent, (std::vector<std::string>{
                              "af_editor_ilrd_revenue", "editor_banner_show", "editor_banner_click",
                              "editor_interstitial_request", "editor_interstitial_answer", "af_editor_ilrd_revenue",
                              "editor_interstitial_show", "editor_interstitial_click", "editor_interstitial_expire"}));
}

TEST(DefaultAdvertisingTestData, ValuesInForce) {
    DefaultAdvertisingTestData data;
    // Whole maps are compared, so an added or dropped kind fails as well as a changed interval.
    EXPECT_EQ(data.advertisingAvailabilityEventInfo(),
              (std::map<AdModule, float>{
                  {AdModule::RewardedVideo, 10}, {AdModule::Interstitial, 15}, {AdModule::Banner, 5}}));
    EXPECT_EQ(data.minLevelForBannerShowing(), 0);
    EXPECT_EQ(data.minLevelForInterstitialShowing(), 0);
    EXPECT_EQ(data.delayBetweenInterstitials(), 30.0f);
    EXPECT_EQ(data.delayBetweenInactivityInterstitials(), 60.0f);
    // Each pair holds the value in force and the expected one. A failure prints only the index,
    // counted from 0 in reading order, so keep that in mind when adding a pair.
    const std::pair<bool, bool> switches[] = {
        {data.isNeedShowInterstitialBeforeResult(), true},    {data.isNeedShowInterstitialAfterResult(), false},
        {data.isNeedShowInterstitialAfterBackground(), true}, {data.isNeedShowInactivityInterstitial(), true},
        {data.isNeedShowSettingsOpenInterstitials(), false},  {data.isNeedShowSettingsCloseInterstitials(), false},
        {data.isNeedShowGalleryOpenInterstitials(), false},   {data.isNeedShowGalleryCloseInterstitials(), false},
        {data.isNeedShowInGameRestartInterstitial(), false},  {data.isNeedShow9ChestInterstitial(), true},
        {data.isNeedShowInterstitialAfterSegment(), true},
    };
    for (size_t i = 0; i < std::size(switches); ++i) EXPECT_EQ(switches[i].first, switches[i].second) << i;
}

TEST(RewardedVideoSchedule, LevelsWalkTheMainListThenTheLoop) {
    AbTestRvSettings single;
    single.RewardedMain = {State::None};
    // With an empty loop list there is nothing to repeat after the main list. Level 2 is already
    // past its single entry and must still answer None with the reward of 5.
    single.RewardedLoop = {};
    single.RewardValue = 5;
    AdsRewardedVideoPlacementsController controller(
        {{"Default", AdsRewardedVideoPlacementsController::DefaultRewardSettings()}, {"Single", single}});
    struct Case {
        const char* placement;
        int level;
        State state;
        float reward;
    };
    // Levels count from 1. The default rows go up to level 7 to follow the states in sequence,
    // with the reward staying at 50.
    const Case cases[] = {
        {"Default", 1, State::None, 50},     {"Default", 2, State::FreeReward, 50}, {"Default", 3, State::None, 50},
        {"Default", 4, State::Rewarded, 50}, {"Default", 5, State::Rewarded, 50},   {"Default", 6, State::None, 50},
        {"Default", 7, State::Rewarded, 50}, {"Single", 1, State::None, 5},         {"Single", 2, State::None, 5},
    };
    for (const auto& c : cases) {
        auto settings = controller.GetPlacementSettings(c.placement, c.level);
        EXPECT_EQ(settings.showAdsState, c.state) << c.placement << " " << c.level;
        EXPECT_EQ(settings.reward, c.reward) << c.placement << " " << c.level;
    }
    // Level 0 lies below the first level, and the unknown placement is refused even with a valid
    // level. The messages are compared in full.
    const std::pair<std::pair<const char*, int>, const char*> faults[] = {
        {{"Default", 0}, "Not valid level for Default"},
        {{"Missing", 1}, "Placement Missing is not valid"},
    };
    for (const auto& [call, message] : faults) {
        try {
            controller.GetPlacementSettings(call.first, call.second);
            // Records the failure without leaving the test, so the remaining faults are still
            // tried.
            ADD_FAILURE() << message;
        } catch (const engine::InvalidOperationException& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
    EXPECT_THROW(controller.GetPlacementSettingsResult("Missing", 1), engine::InvalidOperationException);
}

}  // namespace
