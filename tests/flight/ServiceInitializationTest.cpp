/*
 * Starts the game's services through ServiceInitialization and checks what began, in which order,
 * and whether the end was announced. Handlers are subscribed to the queue's pre-init event and to
 * OnServicesInitialized before Initialize is called, because both record what happens from the
 * first service on. The two complete start-ups, online and offline, share one free function with
 * its own local results, while the two that stop early use the fixture's Run and its members.
 * Changes to the configuration, the network state or the data folder are made before the start-up
 * begins.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flight/CustomAdvertisingManager.h"
#include "flight/ServiceInitialization.h"
#include "framework/ISubscriptionManager.h"
#include "framework/Services.h"
#include "framework/init/InitQueueServiceRegistry.h"
#include "framework/init/InitializationQueue.h"
#include "framework/init/InitializationQueueConfiguration.h"
#include "monetization/ads/AdvertisingManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progression/StatisticsManager.h"
#include "support/EngineTest.h"
#include "support/RealTimeFrames.h"

using Modules::General::InitializationQueue::InitializationQueue;
using Modules::General::InitializationQueue::InitializationQueueConfiguration;
using Modules::General::InitializationQueue::InitQueueServiceRegistry;

namespace {

// Run fills the members below, and the tests in which the start-up stops early read them. The
// complete start-ups keep their results in locals and take only the engine, the log and
// SettingsHaveListeners from here.
class ServiceInitializationTest : public testsupport::EngineTest {
protected:
    // Every service the queue starts, by name, and the frame the start-up ended in.
    void Run(int frames = 10) {
        // The name is taken before the service initializes, so the last entry is the last service
        // that began, which need not be one that succeeded.
        InitializationQueue::Instance().OnServicePreInit += [this](const Modules::Trellis::ServiceObject& service) {
            started.push_back(service.RuntimeType()->FullName());
        };
        init.OnServicesInitialized += [this] {
            ++initialized;
            // Probed inside the event rather than after it, to show that the listeners are already
            // in place when the event is raised.
            listenersReady = SettingsHaveListeners();
        };
        init.Initialize();
        engine->RunFrames(frames);
    }
    // The game's advertising data object hears the match count once its listeners are in.
public:
    // Works by sending a value through: it hooks a temporary listener to the advertising settings,
    // raises the match count event with 7 and reports whether 7 came out as the player level. It
    // is public and static so that the free function below can use it without a fixture.
    static bool SettingsHaveListeners() {
        auto settings = std::dynamic_pointer_cast<Modules::Advertising::AdvertisingManagerSettings>(
            Modules::General::Services::AdvertisingManagerSettings());
        // Settings of another type, or without an advertising info object, count as having no
        // listeners.
        if (!settings || !settings->AdvertisingInfo) return false;
        // The starting -1 differs from the 7 sent, so silence cannot pass for an answer.
        int heard = -1;
        engine::Action<int> listen = [&heard](int level) { heard = level; };
        settings->AdvertisingInfo->OnPlayerLevelUpdate() += listen;
        StatisticsManager::OnMatchesCountChanged()(7);
        // The listener has to go before the return, since it holds a reference to the local heard.
        settings->AdvertisingInfo->OnPlayerLevelUpdate() -= listen;
        return heard == 7;
    }

    ServiceInitialization init;
    std::vector<std::string> started;  // service class names
    // A count and not a flag, so that a second announcement would be noticed.
    int initialized = 0;
    bool listenersReady = false;
};

// The full expected order, compared element by element. The test without the statistics service
// depends on it too: GeoService comes right after StatisticsManager here.
const std::vector<std::string> kStartOrder = {"Modules.Analytics.AnalyticsManager",
                                              "Modules.General.DataStateService",
                                              "Modules.General.SystemPopupService",
                                              "Modules.General.Scheduler",
                                              "Modules.General.StatisticsManager",
                                              "Modules.Utilities.GeoService",
                                              "Modules.Analytics.AnalyticsProcessor",
                                              "Modules.General.RemoteAvailabilityService",
                                              "CustomAdvertisingManager",
                                              "Modules.Notification.NotificationManager",
                                              "Modules.General.InAppPurchase.SubscriptionManager",
                                              "Modules.Sound.SoundManager"};

// The game's configuration asset over the stand-ins, on a fresh engine.
void StartsEveryServiceInOrderAndEndsOnce(engine::Engine& engine, testsupport::LogCapture& log) {
    ServiceInitialization startUp;
    std::vector<std::string> names;
    int events = 0;
    bool listeners = false;
    InitializationQueue::Instance().OnServicePreInit +=
        [&](const Modules::Trellis::ServiceObject& service) { names.push_back(service.RuntimeType()->FullName()); };
    startUp.OnServicesInitialized += [&] {
        ++events;
        listeners = ServiceInitializationTest::SettingsHaveListeners();
    };
    startUp.Initialize();
    // The ad service starts on a worker thread, in real time.
    const int first = engine::Time::frameCount();
    EXPECT_TRUE(testsupport::RunFramesUntil(
        engine, [&] { return events > 0; }, 600));
    // The wait above ends as soon as the event has come; this is the stricter limit, at most 60
    // engine frames from the return of Initialize to the end of the start-up.
    EXPECT_LE(engine::Time::frameCount() - first, 60);
    EXPECT_TRUE(listeners) << "InitListeners runs before the event";
    EXPECT_EQ(names, kStartOrder);
    ASSERT_NE(Modules::General::Services::AnalyticsManagerSettings(), nullptr);
    // The settings object has to exist, yet hold no analytics services.
    EXPECT_TRUE(Modules::General::Services::AnalyticsManagerSettings()->Services().empty());
    EXPECT_NE(Modules::General::Services::AdvertisingManager(), nullptr);
    // The game's manager is the one running, and the only one.
    ASSERT_NE(CustomAdvertisingManager::Instance(), nullptr);
    // Both sides are compared as IAdvertisingManager pointers, because the address of a base part
    // may differ from that of the whole object.
    EXPECT_EQ(static_cast<Modules::Advertising::IAdvertisingManager*>(CustomAdvertisingManager::Instance()),
              Modules::General::Services::AdvertisingManager().get());
    EXPECT_NE(Modules::General::Services::SoundManager(), nullptr);
    EXPECT_NE(Modules::General::Services::GetService<Modules::General::InAppPurchase::ISubscriptionManager>(), nullptr);
    // Starting the subscription service must not store a reward date by itself.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("subscription_reward_date"));
    // Another 120 frames give a repeated announcement time to appear before the count is checked.
    engine.RunFrames(120);
    EXPECT_EQ(events, 1);
    // The unconfigured geo lookup reports Warning, which is logged and passed; the
    // advertising manager reports success.
    EXPECT_EQ(log.messages(engine::LogType::Error),
              std::vector<std::string>{"Error has occured while initialization: Warning"});
}

TEST_F(ServiceInitializationTest, TheGamesConfigurationStartsEveryServiceInOrderAndEndsOnce) {
    StartsEveryServiceInOrderAndEndsOnce(*engine, *log);
}

TEST_F(ServiceInitializationTest, OfflineTheStartUpEndsAllTheSame) {
    // Set before the start-up, which then has to meet the very same checks as online: same order,
    // same single logged error, one announcement.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    StartsEveryServiceInOrderAndEndsOnce(*engine, *log);
}

TEST_F(ServiceInitializationTest, WithoutTheStatisticsServiceTheStartUpStopsWithItsError) {
    InitializationQueueConfiguration& configuration = InitializationQueueConfiguration::Instance();
    // The binding is removed from the shared configuration instance before Run, so the queue never
    // learns of this service.
    std::erase_if(configuration.serviceBindings,
                  [](const auto& b) { return b.serviceClass == "Modules.General.StatisticsManager"; });
    Run(60);
    EXPECT_EQ(initialized, 0);
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "Error has occured while initialization: Failed"));
    // The queue still goes past the gap to the next service, GeoService, and stops there:
    // AnalyticsProcessor, the one after it in kStartOrder, does not begin.
    EXPECT_EQ(started.back(), "Modules.Utilities.GeoService");
    log->Clear();
}

TEST_F(ServiceInitializationTest, WithoutAConfigurationTheSettingsAreRegisteredAndTheStopIsLogged) {
    engine::Application::SetDataPath(dataDir());  // a data folder without the asset
    Run(5);
    EXPECT_EQ(initialized, 0);
    EXPECT_TRUE(started.empty());
    // Both settings are there although no service began, so their registration does not wait for
    // the queue to get going.
    EXPECT_NE(Modules::General::Services::AnalyticsManagerSettings(), nullptr);
    EXPECT_NE(Modules::General::Services::AdvertisingManagerSettings(), nullptr);
    EXPECT_TRUE(log->Contains(engine::LogType::Error, ServiceInitialization::NoConfigurationText));
}

}  // namespace
