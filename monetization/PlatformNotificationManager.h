#pragma once
#include <string>

#include "framework/ScriptableSingleton.h"
#include "platform/core/Delegate.h"
#include "platform/tasks/Task.h"
#include "platform/time/DateTime.h"

namespace Modules::Notification {

struct PlatformNotificationSettings : ScriptableSingleton<PlatformNotificationSettings> {
    static constexpr const char* NotificationChannelId = "default_channel";
    static constexpr const char* NotificationChannelName = "Application Notifications";
    static constexpr const char* NotificationChannelDescription = "All application android notifications";

    std::string smallIconName = "app_icon_small";
    std::string largeIconName = "app_icon_large";
    bool showInForeground = true;

    std::string ChannelId() const { return NotificationChannelId; }
    std::string ChannelName() const { return NotificationChannelName; }
    std::string ChannelDescription() const { return NotificationChannelDescription; }
    bool ShowInForeground() const { return showInForeground; }

    template <class V>
    void Fields(V& v) {
        v("smallIconName", smallIconName);
        v("largeIconName", largeIconName);
        v("showInForeground", showInForeground);
    }
};

// The thin layer over the platform's local notifications: one channel.
class PlatformNotificationManager {
public:
    PlatformNotificationManager() = delete;

    // Registers the channel, then calls the callback when given.
    static void Initialize(engine::Action<> onCompleteCallback);
    // The platform's id as decimal text; notificationId does not reach the platform.
    static std::string ScheduleLocalNotification(const std::string& notificationId, const std::string& title,
                                                 const std::string& text, engine::DateTime fireDate);
    static void ClearNotification(const std::string& identifier);
    static void ClearAllNotifications();
    // This platform asks for no permission.
    static engine::Task<> SendAuthorizationRequest() { return engine::Task<>::CompletedTask(); }
};

}  // namespace Modules::Notification
