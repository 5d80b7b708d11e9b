#pragma once
#include <optional>
#include <string>

#include "monetization/NotificationDataBuilder.h"
#include "platform/time/DateTime.h"

// The older bridge to the native library set's notifications. Only Init
// (reads the look from the settings) and CancelAllLocalNotification (asks
// the native side) act; scheduling has no effect here.
class KXNotificationManager {
public:
    static constexpr const char* MethodInit = "KXNotificationInit";
    static constexpr const char* MethodScheduleLocalNotification = "KXNotificationScheduleLocalNotification";
    static constexpr const char* MethodCancelAllLocalNotificationWithKey =
        "KXNotificationCancelAllLocalNotificationWithKey";

    KXNotificationManager() = delete;

    static void Init();
    static void ScheduleLocalNotification(const std::string&, const std::string&, const std::string&,
                                          const std::string&, engine::DateTime, int) {}
    static void ScheduleLocalNotification(const Modules::Notification::Obsolete::NotificationData&) {}
    // Any thread.
    static void CancelAllLocalNotification(const std::string& notificationKey);

    // What Init read.
    static const std::optional<std::string>& NotificationIconTextureName();
    static const std::optional<std::string>& ViewIconTextureName();
    static const std::optional<std::string>& ViewBackgroundTextureName();
    static int TitleColor();
    static int DescriptionColor();
};
