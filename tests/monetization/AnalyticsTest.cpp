/*
 * Follows analytics events from the manager to two receivers, the publisher log and the typed back
 * ends, both replaced here by recorders. Untyped events go straight to the log, while typed ones
 * wait in a stored cache until a processor has started and then reach the back end of their type,
 * or both back ends when the type is null. Tests register the manager first, then start a
 * processor over the fakes and compare what was recorded. The later tests read common, retention
 * and session events from the same log and move the clock or the frames by hand.
 */
#include "framework/CustomPrefs.h"
#include "framework/Services.h"
#include "framework/init/InitQueueServiceRegistry.h"
#include "framework/native/KXApplicationStateRegister.h"
#include "host/Ioc/ServiceContainer.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/AnalyticsProcessor.h"
#include "monetization/CommonEvents.h"
#include "monetization/CommonGameAnalyticsTracker.h"
#include "monetization/PublisherEventLog.h"
#include "platform/time/Clock.h"
#include "support/EngineTest.h"

using namespace Modules;
using namespace Modules::Analytics;
using Modules::General::ServicesInitialization::IInitializable;
using Modules::General::ServicesInitialization::IInitializableService;
using Modules::General::ServicesInitialization::InitializationStatus;

namespace {

using Sent = std::vector<std::pair<std::string, EventParameters>>;

struct RecordingSink final : PublisherEventLog::Sink {
    void QYSendEvent(const std::string& name, const EventParameters& parameters) override {
        sent.emplace_back(name, parameters);
    }
    Sent sent;
};

// A typed back end that starts at once with the status it is given.
template <int N>
struct FakeBackEnd final : IAnalyticsService {
    // The template number is not used in the body. It makes BackEndA and BackEndB distinct types,
    // so an event can be addressed to one and not the other.
    explicit FakeBackEnd(InitializationStatus status = InitializationStatus::Success) : status(status) {}
    engine::Event<IInitializable*, InitializationStatus>& OnServiceInitialized() override { return initialized; }
    bool IsAsyncInitializationEnabled() const override { return false; }
    void PreInitialize() override {}
    void SetUserConsent(bool) override {}
    // The status is raised inside this call, so whoever starts the back end must have subscribed
    // before, or it misses the result.
    void Initialize() override { initialized(this, status); }
    void SendEvent(const std::string& name, const EventParameters& parameters) override {
        sent.emplace_back(name, parameters);
    }
    bool IsAsyncWorkAvailable() const override { return false; }
    void SetDeviceId(const std::string& id) override { deviceId = id; }

    InitializationStatus status;
    engine::Event<IInitializable*, InitializationStatus> initialized;
    Sent sent;
    std::string deviceId;
};
using BackEndA = FakeBackEnd<1>;
using BackEndB = FakeBackEnd<2>;

struct Sampling final : General::Abstraction::IEventsSamplingService {
    bool IsBlockingEventsEnabled() const override { return true; }
    std::vector<std::string> BlockedEventsList() const override { return {"noisy"}; }
};

// The container's registration of the fake.
inline auto DescribeType(Modules::Trellis::TypeTag<Sampling>) {
    return Modules::Trellis::TypeSpec<Sampling>("Fixture", "Sampling")
        .Implements<Modules::General::Abstraction::IEventsSamplingService>();
}

class AnalyticsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sink = std::make_shared<RecordingSink>();
        PublisherEventLog::SetSink(sink);
        AnalyticsServiceType::Of<BackEndA>();
        AnalyticsServiceType::Of<BackEndB>();
    }
    std::shared_ptr<AnalyticsManager> RegisterManager() {
        auto manager = std::make_shared<AnalyticsManager>();
        General::Services::CreateServiceSingleton<IAnalyticsManager, AnalyticsManager>(manager);
        return manager;
    }
    // Starts a processor over the back ends as the queue does; answers its queue result.
    std::string StartProcessor(std::shared_ptr<AnalyticsProcessor> processor,
                               std::vector<std::shared_ptr<IAnalyticsService>> backEnds) {
        // The back ends reach the processor through the settings in the container, not through its
        // constructor. A container without settings therefore gives the processor nothing to start
        // from.
        auto settings = std::make_shared<AnalyticsManagerSettings>();
        settings->SetServices(std::move(backEnds));
        Trellis::Ioc::ServiceContainer container;
        Trellis::Ioc::ServiceDescriptorExtensions::AddSingletonService<AnalyticsManagerSettings,
                                                                       IAnalyticsManagerSettings>(container, settings);
        // This text stays if neither callback has run by the end of the two frames below, so a
        // start that hangs or takes longer is told apart from a failed one.
        std::string result = "pending";
        processor->InitilizeService(
            container, [&] { result = "complete"; },
            [&](IInitializableService*, InitializationStatus s) { result = ToString(s); });
        engine->RunFrames(2);
        General::Services::CreateServiceSingleton<IAnalyticsProcessor, AnalyticsProcessor>(processor);
        return result;
    }
    std::shared_ptr<RecordingSink> sink;
};

TEST_F(AnalyticsTest, UntypedEventsGoToThePublisherLogAsTheyAre) {
    RegisterManager();
    // No processor is started here, because an untyped event needs none. A parameter without a
    // value arrives as nullopt and is not dropped.
    AnalyticsManager::Instance()->SendEvent("tap", {{"a", "1"}, {"b", std::nullopt}});
    ASSERT_EQ(sink->sent.size(), 1u);
    EXPECT_EQ(sink->sent[0].first, "tap");
    EXPECT_EQ(sink->sent[0].second, (EventParameters{{"a", "1"}, {"b", std::nullopt}}));
}

TEST_F(AnalyticsTest, TypedEventsWaitInTheStoredCacheAcrossARestartAndAreReplayedFirst) {
    {
        // This manager is gone at the end of the block, so its events can reach the next one only
        // through the stored preferences.
        AnalyticsManager before;
        before.SendEvent(&AnalyticsServiceType::Of<BackEndA>(), "first", {{"k", "v"}});
        before.SendEvent(nullptr, "to all", {});
    }
    // The cache is a JSON array in sending order, with the type's name for one receiver and null
    // for all. It is compared as a whole because the next start has to read it back.
    EXPECT_EQ(
        CustomPrefs::GetString(AnalyticsManager::AnalyticsCache),
        R"([{"type":")" + AnalyticsServiceType::Of<BackEndA>().Name() +
            R"(","eventName":"first","parameters":{"k":"v"}},{"type":null,"eventName":"to all","parameters":{}}])");

    auto manager = RegisterManager();  // the next start reads the cache
    EXPECT_EQ(manager->CachedEvents().size(), 2u);
    auto a = std::make_shared<BackEndA>();
    auto b = std::make_shared<BackEndB>();
    EXPECT_EQ(StartProcessor(std::make_shared<AnalyticsProcessor>(), {a, b}), "complete");
    EXPECT_FALSE(a->deviceId.empty());
    manager->SendEvent(&AnalyticsServiceType::Of<BackEndB>(), "new", {});

    // BackEndA gets its own event and then the shared one, in the order they were sent. BackEndB
    // gets the shared one from the cache before "new", which was sent after the start.
    EXPECT_EQ(a->sent, (Sent{{"first", {{"k", "v"}}}, {"to all", {}}}));
    EXPECT_EQ(b->sent, (Sent{{"to all", {}}, {"new", {}}}));
    // If the stored text outlived the replay, the next start would send the same events again.
    EXPECT_FALSE(CustomPrefs::HasKey(AnalyticsManager::AnalyticsCache));
    EXPECT_TRUE(manager->CachedEvents().empty());
    ASSERT_EQ(sink->sent.size(), 1u);  // only the tracker's, as a group started
    EXPECT_EQ(sink->sent[0].first, "session_start");
}

TEST_F(AnalyticsTest, BlockedEventsReachNoBackEndButStillReachThePublisherUntyped) {
    General::Services::CreateServiceSingleton<General::Abstraction::IEventsSamplingService, Sampling>(
        std::make_shared<Sampling>());
    auto manager = RegisterManager();
    // Sent before the start, this event would be replayed later if it had been cached despite the
    // block, so the check on the back end covers the cache path too.
    manager->SendEvent(&AnalyticsServiceType::Of<BackEndA>(), "noisy", {});
    auto a = std::make_shared<BackEndA>();
    StartProcessor(std::make_shared<AnalyticsProcessor>(), {a});
    manager->SendEvent(&AnalyticsServiceType::Of<BackEndA>(), "noisy", {});
    manager->SendEvent(&AnalyticsServiceType::Of<BackEndA>(), "quiet", {});
    manager->SendEvent("noisy", {});
    EXPECT_EQ(a->sent, (Sent{{"quiet", {}}}));
    // The processor's start also puts a session_start in the sink, so the last entry is the one to
    // look at.
    EXPECT_EQ(sink->sent.back().first, "noisy");
}

TEST_F(AnalyticsTest, TheGroupResultDecidesTheQueueResultAndWhoIsKept) {
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<IAnalyticsService>> backEnds;
        std::string result;
        bool sessionStarted;
    };
    // One working back end is enough to start a session, yet one failed back end makes the whole
    // result Failed. The third case shows both at once. An empty group counts as complete but
    // starts no session.
    const Case cases[] = {
        {"none", {}, "complete", false},
        {"one fine", {std::make_shared<BackEndA>()}, "complete", true},
        {"one failed",
         {std::make_shared<BackEndA>(), std::make_shared<BackEndB>(InitializationStatus::Failed)},
         "Failed",
         true},
    };
    for (const Case& c : cases) {
        // SetUp has already run once for this test, so a pass closes the open fixture before it
        // builds a new one. The last one is left open for the framework's own TearDown.
        TearDown();
        SetUp();
        RegisterManager();
        auto processor = std::make_shared<AnalyticsProcessor>();
        EXPECT_EQ(StartProcessor(processor, c.backEnds), c.result) << c.name;
        EXPECT_EQ(!CommonEvents::SessionId().empty(), c.sessionStarted) << c.name;
        EXPECT_EQ(processor->GetService<BackEndB>(), nullptr) << c.name;
        EXPECT_TRUE(log->Contains(engine::LogType::Error, "Service with type")) << c.name;
        if (c.result == "Failed") {
            EXPECT_TRUE(log->Contains(engine::LogType::Error, "initialized with status Failed")) << c.name;
        }
        // Messages from this case must not satisfy the log checks of the next.
        log->Clear();
    }
    Trellis::Ioc::ServiceContainer empty;
    std::string result;
    AnalyticsProcessor().InitilizeService(
        empty, [&] { result = "complete"; },
        [&](IInitializableService*, InitializationStatus s) { result = ToString(s); });
    // No frames have run since the call, so the refusal has to come from within it.
    EXPECT_EQ(result, "Failed");
}

TEST_F(AnalyticsTest, WithoutBackEndsATypedEventIsLoggedAndDropped) {
    auto manager = RegisterManager();
    StartProcessor(std::make_shared<AnalyticsProcessor>(), {});
    manager->SendEvent(&AnalyticsServiceType::Of<BackEndA>(), "lost", {});
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "Service is not available"));
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "Can't send event to service with type "));
    // Once a processor has started, an event without a receiver is not put back in the cache.
    EXPECT_FALSE(CustomPrefs::HasKey(AnalyticsManager::AnalyticsCache));
}

TEST_F(AnalyticsTest, QueueOrdersAndBindings) {
    using General::InitializationQueue::InitQueueServiceRegistry;
    const auto* manager = InitQueueServiceRegistry::Find("Modules.Analytics.AnalyticsManager");
    const auto* processor = InitQueueServiceRegistry::Find("Modules.Analytics.AnalyticsProcessor");
    ASSERT_TRUE(manager && processor);
    EXPECT_EQ(manager->attribute.Order(), -999);
    EXPECT_EQ(manager->attribute.BindTo(), Trellis::TypeOf<IAnalyticsManager>());
    EXPECT_EQ(processor->attribute.Order(), 1);
    EXPECT_EQ(processor->attribute.BindTo(), Trellis::TypeOf<IAnalyticsProcessor>());
}

// [SECTION] Common events

TEST_F(AnalyticsTest, CommonEventsKeepTheirNamesAndParameterOrders) {
    // No session is started in this test, so session_id is sent with an empty text in the events
    // below.
    RegisterManager();
    CommonEvents::SendLevelStart(3);
    CommonEvents::SendLevelStart(3, "L3", {{"extra", "x"}});
    CommonEvents::SendLevelFinish(4, 12, CommonEvents::LevelResult::Reload);
    CommonEvents::SendAdAvailabilityCheck("editor", "video", true, std::string("Default"));
    CommonEvents::SendImpressionData("editor", std::string("{}"), std::string("u"), 0.25f);
    CommonEvents::SendAdShow("editor", "interstitial", std::string("Success"), 2, std::nullopt, std::string("u"),
                             std::string("BeforeResult"));
    // An extra parameter must not repeat a key that the event sets itself. The exception comes
    // before anything is sent, which is why the expected list has no entry for this call.
    EXPECT_THROW(CommonEvents::SendLevelStart(1, "", {{"session_id", "x"}}), engine::ArgumentException);

    const Sent expected{
        {"level_start", {{"level_number", "3"}, {"session_id", ""}}},
        {"level_start", {{"level_number", "3"}, {"session_id", ""}, {"level_id", "L3"}, {"extra", "x"}}},
        {"level_finish", {{"level_number", "4"}, {"time", "12"}, {"status", "Reload"}, {"session_id", ""}}},
        {"editor_video_availability_check",
         {{"ad_availability_status", "True"}, {"session_id", ""}, {"placement", "Default"}}},
        {"af_editor_ilrd_revenue",
         {{"unit_id", "u"}, {"af_revenue", "0.25000000000000000"}, {"impression_json_data", "{}"}, {"session_id", ""}}},
        {"editor_interstitial_show",
         {{"delay", "2"},
          {"placement", "BeforeResult"},
          {"unit_id", "u"},
          {"status", "Success"},
          {"error_description", std::nullopt},
          {"session_id", ""}}},
    };
    EXPECT_EQ(sink->sent, expected);
}

TEST_F(AnalyticsTest, RetentionDaysCountFromTheFirstLaunchsMidnightAfterFourHours) {
    RegisterManager();
    auto at = [](int day, int hour, int minute = 0) {
        engine::Clock::SetFixed(engine::DateTime(2026, 3, day, hour, minute, 0, engine::DateTimeKind::Local));
    };
    struct Step {
        int day, hour, minute;
        const char* sent;  // "" for none
    };
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& [name, p] : sink->sent) {
            if (name.rfind("retention_", 0) == 0) out.push_back(name);
        }
        return out;
    };
    at(10, 10);
    CommonGameAnalyticsTracker::TrySendRetentionEvent();  // stores the first launch
    // The first launch is on day 10 at 10:00. At 15:00 five hours have passed, but it is still the
    // same day, so nothing is sent. Day 11 at 0:30 is past midnight and 14.5 hours on, which sends
    // retention_1, and 9:00 does not repeat it. Day 12 sends retention_2 and day 13 nothing.
    const Step steps[] = {{10, 13, 0, ""}, {10, 15, 0, ""},           {11, 0, 30, "retention_1"},
                          {11, 9, 0, ""},  {12, 8, 0, "retention_2"}, {13, 8, 0, ""}};
    std::vector<std::string> expected;
    for (const Step& s : steps) {
        at(s.day, s.hour, s.minute);
        CommonGameAnalyticsTracker::TrySendRetentionEvent();
        if (*s.sent) expected.push_back(s.sent);
        EXPECT_EQ(names(), expected) << s.day << " " << s.hour;
    }

    // Clearing the preferences makes the next call a first launch again, but the sink keeps its
    // two earlier events, so the counts below start from 2.
    CustomPrefs::DeleteAll();
    at(10, 22);
    CommonGameAnalyticsTracker::TrySendRetentionEvent();
    at(11, 1);
    CommonGameAnalyticsTracker::TrySendRetentionEvent();
    EXPECT_EQ(names().size(), 2u);
    // From 22:00 to 1:00 is past midnight but just three hours, which was too early. At 2:00
    // exactly four hours have passed and the event goes out, so the limit itself counts.
    at(11, 2);
    CommonGameAnalyticsTracker::TrySendRetentionEvent();
    EXPECT_EQ(names().size(), 3u);
}

TEST_F(AnalyticsTest, BackgroundMovesEndAndStartSessions) {
    RegisterManager();
    CommonGameAnalyticsTracker::Initialize();
    const std::string first = CommonEvents::SessionId();
    EXPECT_FALSE(first.empty());
    EXPECT_NE(first.find('.'), std::string::npos);
    // Counts the characters after the dot; for "12.5" this would be 4 - 2 - 1 = 1. Without a dot
    // the result would mean nothing, hence the check before it.
    EXPECT_EQ(first.size() - first.find('.') - 1, 17u);
    engine->SetFixedStep(0.1);
    engine->RunFrames(907);
    engine::Clock::Advance(engine::TimeSpan::FromSeconds(5));
    General::KXApplicationStateRegister::ApplicationChangedState(0);
    General::KXApplicationStateRegister::ApplicationChangedState(1);
    ASSERT_GE(sink->sent.size(), 3u);
    // Counted from the end, since the move to the background and back adds a finish and then a
    // start as the last two entries. The size check above keeps the unsigned index from wrapping.
    const auto& finish = sink->sent[sink->sent.size() - 2];
    EXPECT_EQ(finish.first, "session_finish");
    // The finish carries the id of the session that ends, not of the one that follows.
    EXPECT_EQ(finish.second.at(1).second, first);
    EXPECT_EQ(sink->sent.back().first, "session_start");
    EXPECT_NE(CommonEvents::SessionId(), first);
    // The event is static and outlives this test, so the handler is taken off again to keep it out
    // of later ones.
    General::KXApplicationStateRegister::OnApplicationEnteredBackground -=
        &CommonGameAnalyticsTracker::OnApplicationEnteredBackground;
}

}  // namespace
