#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/SingletonBehaviour.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"
#include "progression/LocalNotificationType.h"

// The game's reminder schedule (not the framework's notification service):
// which reminders the player gets, when, and with which texts. The platform
// registration behind it is empty, so nothing shows on the device; what
// would be handed over is kept for inspection.
class NotificationManager : public SingletonBehaviour<NotificationManager> {
public:
    static constexpr int MIN_NOTIFICATION_HOUR = 10;
    static constexpr int MAX_NOTIFICATION_HOUR = 23;
    static constexpr int HOURS_IN_DAY = 24;
    static constexpr int DAILY_NOTIFICATION_HOURS = 10;
    static constexpr int DAILY_NOTIFICATION_MINUTES = 0;
    static constexpr int DAILY_NOTIFICATION_COUNT = 30;
    static constexpr int DAILY_MISSIONS_REPEAT_DAYS = 14;

    float registerNotificationsDelay = 0.5f;
    int matchesCountForRegisterNotifications = 3;

    template <class V>
    void Fields(V& v) {
        v("registerNotificationsDelay", registerNotificationsDelay);
        v("matchesCountForRegisterNotifications", matchesCountForRegisterNotifications);
    }

    // What the platform registration was given.
    struct LocalNotification {
        std::string key;
        std::string id;
        std::string body;
        engine::DateTime fireDate;
    };

    NotificationManager();

    void OnEnable() override;
    void OnDisable() override;

    bool IsNotificationsEnabled() const;
    void SetIsNotificationsEnabled(bool value);
    void EnableNotifications() { SetIsNotificationsEnabled(true); }
    void DisableNotifications() { SetIsNotificationsEnabled(false); }
    bool IsRegisteredForNotifications() const;
    void SetIsRegisteredForNotifications(bool value);
    bool IsNotificationsAvailable() const { return IsRegisteredForNotifications() && IsNotificationsEnabled(); }

    void Register();
    void UpdateDefaultNotifications();
    void UpdateNotification(LocalNotificationType type);
    void RegisterNotification(LocalNotificationType type, engine::DateTime fireDate, int repeatTime);
    void RegisterLocalNotification(const std::string& key, const std::string& id, const std::string& body,
                                   engine::DateTime fireDate);
    void UnregisterLocalNotification(const std::string& /*key*/) {}
    std::string KeyByType(LocalNotificationType type);
    std::string TextByType(LocalNotificationType type);
    // A reminder never fires between midnight and 10:00.
    static engine::DateTime VerifyDate(engine::DateTime date);

    // Every title and body key of the schedule.
    std::vector<std::string> TextKeys() const;

    // Every reschedule asked for, in order.
    const std::vector<LocalNotificationType>& Requests() const { return requests; }
    // Every notification accepted for the platform, in order.
    const std::vector<LocalNotification>& Registered() const { return registered; }

private:
    void GameManager_OnGameSuspend(bool isEnteredBackground, bool isStartApplication, engine::TimeSpan timeAway);
    void DailyGiftScreen_OnGiftClaimed();
    std::string Text(const std::string& key);

    std::unordered_map<int, std::string> notificationKeys;
    std::unordered_map<int, std::vector<std::string>> notificationTexts;
    std::vector<LocalNotificationType> requests;
    std::vector<LocalNotification> registered;
};
