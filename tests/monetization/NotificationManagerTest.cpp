/*
 * Checks which notification requests the manager accepts, which times it moves and when it hands
 * them to the platform. The fixture fixes the clock at noon on 15 January 2026 and starts the
 * manager before each test, so a date counts as past or future against that moment. Requests go in
 * through the manager. The tests then raise application state 0, after which the platform schedule
 * is read back, and state 1, which empties it.
 */
#include "framework/CustomPrefs.h"
#include "framework/native/KXApplicationStateRegister.h"
#include "host/Ioc/ServiceContainer.h"
#include "monetization/NotificationManager.h"
#include "platform/device/LocalNotifications.h"
#include "platform/time/Clock.h"
#include "support/EngineTest.h"

using engine::DateTime;
using engine::DateTimeKind;
using Modules::General::KXApplicationStateRegister;
using Modules::Notification::NotificationData;
using Modules::Notification::NotificationManager;

namespace {

// The day is a day of January 2026, so a loop can step through dates by adding to it. The local
// kind matches the fixed clock.
DateTime Local(int day, int hour, int minute = 0) {
    return DateTime(2026, 1, day, hour, minute, 0, DateTimeKind::Local);
}

class NotificationManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Clock::SetFixed(Local(15, 12));
        // The container lives only until this method returns, so the manager must not depend on it
        // later.
        Modules::Trellis::Ioc::ServiceContainer container;
        manager.InitilizeService(container, [this] { completed = true; }, {});
    }
    bool Register(const std::string& id, DateTime when, int count = 1) {
        return manager.RegisterLocalNotification(NotificationData(id, "text", when, count));
    }
    NotificationManager manager;
    bool completed = false;
};

TEST_F(NotificationManagerTest, StartUpRegistersTheChannelAndCompletes) {
    EXPECT_TRUE(completed);
    auto channel = engine::LocalNotifications::GetNotificationChannel("default_channel");
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->name, "Application Notifications");
    EXPECT_EQ(channel->description, "All application android notifications");
    EXPECT_EQ(channel->importance, engine::NotificationImportance::Default);
}

TEST_F(NotificationManagerTest, FireTimesMoveIntoTheDaytimeKeepingMinutes) {
    struct Case {
        DateTime in, out;
    };
    // The open hours run from 10:00 to 21:59. An earlier time moves to hour 10 of the same day, as
    // 7:45 becomes 10:45, and one from 22:00 on moves to hour 10 of the next day.
    for (const Case& c : {Case{Local(16, 9, 59), Local(16, 10, 59)}, Case{Local(16, 21, 59), Local(16, 21, 59)},
                          Case{Local(16, 22, 0), Local(17, 10, 0)}, Case{Local(16, 7, 45), Local(16, 10, 45)},
                          Case{Local(16, 23, 15), Local(17, 10, 15)}}) {
        EXPECT_EQ(manager.VerifyDate(c.in), c.out) << c.in.ToString();
    }
}

TEST_F(NotificationManagerTest, MovedRequestsSeekAFreeHourAndUnmovedOnesAreRefusedWhenTooClose) {
    EXPECT_TRUE(Register("a", Local(16, 8, 0)));
    // Both requests move to 10:00. The first has taken that hour, so this one goes on to 11:00.
    EXPECT_TRUE(Register("b", Local(16, 9, 0)));
    EXPECT_EQ(manager.RegisteredNotifications()[1].fireDate, Local(16, 11, 0));
    EXPECT_TRUE(Register("c", Local(16, 15, 0)));
    // 15:30 is already inside the open hours, so it is not moved, and it is refused for being 30
    // minutes from c.
    EXPECT_FALSE(Register("d", Local(16, 15, 30)));
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "Time between notifications less, then minimal, notification d"));
    // The day and hour are free here, so the repeated id alone causes the refusal.
    EXPECT_FALSE(Register("a", Local(18, 12)));
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "Notification id already exists, notification a won't be set!"));
}

TEST_F(NotificationManagerTest, PastAndFarDatesAreRefused) {
    // One minute before the fixed noon is already past, and this is logged as a warning, not as an
    // error.
    EXPECT_FALSE(Register("past", Local(15, 11, 59)));
    EXPECT_TRUE(log->Contains(engine::LogType::Warning, "is less than"));
    EXPECT_FALSE(Register("far", DateTime(2027, 1, 15, 12, 0, 0, DateTimeKind::Local)));
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "Notification date is to big, notification far"));
    EXPECT_FALSE(Register("none", Local(16, 12), 0));
    // At 23:30 the request for 23:29 is past, but it is accepted because it first moves to 10:29
    // the next day. Checking for past dates before moving would refuse it.
    engine::Clock::SetFixed(Local(15, 23, 30));
    EXPECT_TRUE(Register("late", Local(15, 23, 29)));
    EXPECT_EQ(manager.RegisteredNotifications().back().fireDate, Local(16, 10, 29));
}

TEST_F(NotificationManagerTest, BackgroundHandsEveryDayToThePlatformAndForegroundCancels) {
    // A count of 7 gives one notification a day at noon, from the 16th to the 22nd.
    EXPECT_TRUE(Register("daily", Local(16, 12), 7));
    EXPECT_EQ(manager.NotificationDates().size(), 7u);
    KXApplicationStateRegister::ApplicationChangedState(0);
    auto scheduled = engine::LocalNotifications::ScheduledNotifications();
    ASSERT_EQ(scheduled.size(), 7u);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(scheduled[i].notification.fireTime, Local(16 + i, 12).Ticks());
    EXPECT_EQ(scheduled[0].notification.title, engine::Application::productName());
    EXPECT_EQ(scheduled[0].channelId, "default_channel");
    EXPECT_EQ(manager.RegisteredNotificationsIdentifiers().at("daily").size(), 7u);
    KXApplicationStateRegister::ApplicationChangedState(1);
    EXPECT_TRUE(engine::LocalNotifications::ScheduledNotifications().empty());

    manager.SetAreNotificationsEnabled(false);
    // The fallback of -1 tells a stored 0 from a missing entry.
    EXPECT_EQ(CustomPrefs::GetInt("are_notifications_enabled", -1), 0);
    KXApplicationStateRegister::ApplicationChangedState(0);
    EXPECT_TRUE(engine::LocalNotifications::ScheduledNotifications().empty());
}

TEST_F(NotificationManagerTest, UnregisteringCancelsWhatWasHandedOver) {
    // x takes noon on the 16th and the 17th, and y takes 15:00 on the 16th, so three are handed
    // over. Removing x must cancel both of its days and leave y alone.
    EXPECT_TRUE(Register("x", Local(16, 12), 2));
    EXPECT_TRUE(Register("y", Local(16, 15)));
    KXApplicationStateRegister::ApplicationChangedState(0);
    manager.UnregisterLocalNotification("x");
    auto scheduled = engine::LocalNotifications::ScheduledNotifications();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].notification.fireTime, Local(16, 15).Ticks());
    EXPECT_FALSE(manager.RegisteredNotificationsIdentifiers().contains("x"));
    manager.ClearAllNotifications();
    EXPECT_TRUE(manager.RegisteredNotifications().empty());
    EXPECT_TRUE(engine::LocalNotifications::ScheduledNotifications().empty());
}

}  // namespace
