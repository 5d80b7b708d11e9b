/*
 * Checks the small helpers around native features: vibration, sharing, country code, version
 * check, web page, notifications and the notification builder. Calls to Java are read from a call
 * log, so a helper is judged by the class, method and arguments it reaches, or by the absence of a
 * call. Sharing and notification cancelling are also used from other threads, which are joined
 * before the result is read.
 */
#include <thread>

#include "framework/CustomPrefs.h"
#include "monetization/KXApplicationVersionComparator.h"
#include "monetization/KXApplicationWebViewController.h"
#include "monetization/KXCountryCodeRegister.h"
#include "monetization/KXNotificationManager.h"
#include "monetization/KXNotificationSettings.h"
#include "monetization/KXSharingManager.h"
#include "monetization/KXVibrationManager.h"
#include "monetization/KXVibrationSettings.h"
#include "platform/android/JavaCallLog.h"
#include "platform/android/KXDeviceStandIns.h"
#include "platform/android/KXToolset.h"
#include "platform/core/Application.h"
#include "platform/core/Exceptions.h"
#include "support/EngineTest.h"

using Modules::Notification::Obsolete::NotificationDataBuilder;

namespace {

class SmallNativeBridgesTest : public testsupport::EngineTest {};

TEST_F(SmallNativeBridgesTest, VibrationFollowsTheStoredSwitchAndMakesNoDeviceCall) {
    EXPECT_TRUE(KXVibrationManager::IsAnyVibrationAvailable());
    // The repeated query must give the same answer as the first.
    EXPECT_TRUE(KXVibrationManager::IsAnyVibrationAvailable());
    EXPECT_TRUE(KXVibrationManager::IsVibrationEnabled());
    KXVibrationManager::SetIsVibrationEnabled(false);
    EXPECT_EQ(CustomPrefs::GetInt("Vibration", -1), 0);
    EXPECT_FALSE(KXVibrationManager::IsVibrationEnabled());
    // The switch is off by now. Playing still has to be harmless for each of these types, None
    // included.
    for (VibrationType t : {VibrationType::None, VibrationType::ImpactHeavy, VibrationType::Selection}) {
        EXPECT_FALSE(KXVibrationManager::IsVibrationAvailable(t));
        KXVibrationManager::PlayVibration(t);
    }
    KXVibrationManager::Initialize();
    // The log is read last so that it covers the queries, the plays and Initialize together.
    EXPECT_TRUE(engine::android::JavaCallLog::CallsOf(engine::android::KXToolset::VibrationClass).empty());
}

TEST_F(SmallNativeBridgesTest, PresetsAreKeyedByTypeTheLaterWinning) {
    KXVibrationSettings settings;
    // ImpactLight appears twice, so three entries give two presets and the later 30 milliseconds
    // replaces 10. A type without an entry throws instead of getting a default.
    settings.vibrationSettingsList = {{VibrationType::ImpactLight, 10, 50, false, false},
                                      {VibrationType::Pop, 20, 80, true, false},
                                      {VibrationType::ImpactLight, 30, 90, false, true}};
    EXPECT_EQ(settings.DefaultAndroidPresets().size(), 2u);
    EXPECT_EQ(settings.GetAndroidVibrationPreset(VibrationType::ImpactLight).milliseconds, 30);
    EXPECT_THROW(settings.GetAndroidVibrationPreset(VibrationType::Alert), engine::KeyNotFoundException);
}

TEST_F(SmallNativeBridgesTest, SharingAnswersFalseAndRaisesNativeAnswersToEverySubscriberFromAnyThread) {
    EXPECT_FALSE(KXSharingManager::AvaliableService("instagram://"));
    // The explicit string matters: a bare literal would convert to bool and pick the other
    // overload, the one that raises the opened event.
    EXPECT_FALSE(KXSharingManager::OpenService(std::string("fb://")));
    KXSharingManager::ShareServiceComplete("nobody listens");

    // The handlers can run on another thread, hence the atomic. A wrong argument adds 100 instead
    // of 1, so the total checks both the number of calls and the value passed.
    std::atomic<int> calls{0};
    engine::Action<int> first = [&](int v) { calls += v == 0 ? 1 : 100; };
    engine::Action<int> second = [&](int v) { calls += v == 0 ? 1 : 100; };
    // Subscribing on one thread and raising on another must reach the same list of handlers, not a
    // list kept per thread.
    std::thread other([&] { KXSharingManager::OnShareComplete += first; });
    other.join();
    KXSharingManager::OnShareComplete += second;
    std::thread([&] { KXSharingManager::ShareServiceComplete("mail"); }).join();
    EXPECT_EQ(calls, 2);
    // Removal goes by the same action object that was added. Only the second handler then runs,
    // taking the total from 2 to 3.
    KXSharingManager::OnShareComplete -= first;
    KXSharingManager::ShareServiceComplete("mail");
    EXPECT_EQ(calls, 3);

    bool opened = false;
    KXSharingManager::OnSeriveOpened += [&](bool ok) { opened = ok; };
    KXSharingManager::OpenService(true);
    EXPECT_TRUE(opened);
}

TEST_F(SmallNativeBridgesTest, SmallUtilitiesAnswerTheirFixedValuesAndTheWebPageUsesTheEngineOpener) {
    EXPECT_EQ(KXCountryCodeRegister::LocalPlayerCountryCode(), "BY");
    EXPECT_EQ(KXCountryCodeRegister::LocalPlayerCountryCode(), "BY");
    EXPECT_FALSE(KXApplicationVersionComparator::IsCurrentGameVersionLatest());
    std::vector<std::string> opened;
    engine::Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    // The space and the semicolon must reach the opener unchanged, in a single call.
    KXApplicationWebViewController::ShowUrlInApplication("https://example.org/a b;rm -rf", "Title");
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/a b;rm -rf"});
}

TEST_F(SmallNativeBridgesTest, NotificationInitReadsTheLookAndCancelReachesTheNativeClass) {
    KXNotificationManager::Init();
    EXPECT_FALSE(KXNotificationManager::NotificationIconTextureName());
    EXPECT_FALSE(KXNotificationManager::ViewIconTextureName());
    EXPECT_FALSE(KXNotificationManager::ViewBackgroundTextureName());
    // The unsigned constant is too large for a positive int, so the cast turns it into -16777216,
    // the form in which the colour is returned.
    EXPECT_EQ(KXNotificationManager::TitleColor(), static_cast<int>(0xFF000000u));
    EXPECT_EQ(KXNotificationManager::DescriptionColor(), static_cast<int>(0xFF000000u));

    std::thread([] { KXNotificationManager::CancelAllLocalNotification("daily"); }).join();
    auto calls = engine::android::JavaCallLog::CallsOf(engine::android::KXToolset::NotificationClass);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "KXNotificationCancelAllLocalNotificationWithKey");
    // The count is asserted before indexing, and std::get throws if the argument is held as
    // another type than a string.
    ASSERT_EQ(calls[0].args.size(), 1u);
    EXPECT_EQ(std::get<std::string>(calls[0].args[0]), "daily");
}

TEST_F(SmallNativeBridgesTest, TheBuilderNamesTheFirstMissingFieldAndAnswersCopies) {
    NotificationDataBuilder builder;
    // Returns the text of the exception, or an empty string when the build succeeds. Setting one
    // field at a time shows the order of the checks: Key, Id, then Title.
    auto missing = [&]() -> std::string {
        try {
            builder.Build();
        } catch (const engine::ArgumentNullException& e) {
            return e.what();
        }
        return "";
    };
    EXPECT_EQ(missing(), "Key");
    builder.SetKey("k");
    EXPECT_EQ(missing(), "Id");
    builder.SetId("i");
    EXPECT_EQ(missing(), "Title");
    builder.SetTitle("t");
    auto first = builder.Build();
    EXPECT_EQ(first.DaysRepeat, 1);
    EXPECT_FALSE(first.Description);
    // The result built earlier must keep its 1 while the next build gives 3, so a result shares no
    // state with the builder.
    builder.SetDaysRepeat(3);
    EXPECT_EQ(first.DaysRepeat, 1);
    EXPECT_EQ(builder.Build().DaysRepeat, 3);
}

}  // namespace
