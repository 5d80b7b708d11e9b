#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class NotificationImportance : int { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    bool enableLights = false;
    bool enableVibration = false;
    bool canBypassDoNotDisturb = false;
    bool canShowBadge = false;
};

struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    // Local wall-clock time in 100 ns ticks since 0001-01-01 (the engine's
    // date-time form).
    std::int64_t fireTime = 0;
};

// The platform's local-notification service. The desktop stand-in shows
// nothing: it records each call (DeviceLog, service "Notifications") and
// keeps the scheduled notifications for tests. Main thread.
class LocalNotifications {
public:
    static void RegisterNotificationChannel(const NotificationChannel& channel);
    static std::optional<NotificationChannel> GetNotificationChannel(std::string_view id);

    // Schedules the notification; returns its id (1, 2, ... per process).
    // A channel that was never registered is logged as a warning; the
    // platform takes the notification all the same.
    static int SendNotification(const LocalNotification& notification, std::string_view channelId);
    // An unknown id does nothing.
    static void CancelNotification(int id);
    static void CancelAllNotifications();

    struct Scheduled {
        int id;
        std::string channelId;
        LocalNotification notification;
    };
    // Still scheduled, in the order they were sent.
    static std::vector<Scheduled> ScheduledNotifications();
};

// "yyyy-MM-ddTHH:mm:ss" of a tick count (see LocalNotification::fireTime).
std::string FormatTicks(std::int64_t ticks);

}  // namespace engine
