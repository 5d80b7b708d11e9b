/*
 * Turns a title, text and date into a notification of the device layer, using the icon names and
 * channel from the settings asset. Initialize has to run before anything is scheduled, because it
 * registers the channel that ScheduleLocalNotification names. The text id answered on scheduling
 * is the one ClearNotification expects.
 */
#include "monetization/PlatformNotificationManager.h"

#include "framework/utilities/StringExtension.h"
#include "platform/device/LocalNotifications.h"
#include "platform/resources/SettingsRegistry.h"

namespace Modules::Notification {

ENGINE_REGISTER_SETTINGS(PlatformNotificationSettings);

void PlatformNotificationManager::Initialize(engine::Action<> onCompleteCallback) {
    const auto& settings = PlatformNotificationSettings::Instance();
    engine::NotificationChannel channel;
    channel.id = settings.ChannelId();
    channel.name = settings.ChannelName();
    channel.description = settings.ChannelDescription();
    channel.importance = engine::NotificationImportance::Default;
    // Registration and sending both take the id from settings.ChannelId(), which keeps them on the
    // same channel.
    engine::LocalNotifications::RegisterNotificationChannel(channel);
    if (onCompleteCallback) onCompleteCallback();
}

std::string PlatformNotificationManager::ScheduleLocalNotification(const std::string&, const std::string& title,
                                                                   const std::string& text, engine::DateTime fireDate) {
    const auto& settings = PlatformNotificationSettings::Instance();
    engine::LocalNotification notification;
    notification.title = title;
    notification.text = text;
    notification.smallIcon = settings.smallIconName;
    notification.largeIcon = settings.largeIconName;
    notification.fireTime = fireDate.Ticks();
    return std::to_string(engine::LocalNotifications::SendNotification(notification, settings.ChannelId()));
}

void PlatformNotificationManager::ClearNotification(const std::string& identifier) {
    // Reverses the std::to_string of ScheduleLocalNotification: a platform id of 42 travels as
    // "42" and is parsed back to 42.
    engine::LocalNotifications::CancelNotification(StringExtension::ParseInt(identifier, 0));
}

void PlatformNotificationManager::ClearAllNotifications() { engine::LocalNotifications::CancelAllNotifications(); }

}  // namespace Modules::Notification
