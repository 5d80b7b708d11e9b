/*
 * Declares the manager that keeps notification requests between registration and the move to the
 * background. InitilizeService stores the completion callback and hands over to Initialize, which
 * subscribes to background changes. The private containers describe one request in three ways: the
 * request itself, the platform ids it received and the times it occupies, so registering,
 * unregistering and clearing have to touch all three.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/INotificationManager.h"
#include "framework/init/IInitializableService.h"
#include "framework/init/InitQueueServiceAttribute.h"

namespace Modules::Notification {

// The framework's local notifications: requests are moved into the daytime
// (10:00 to 22:00), kept at least minHoursBetweenNotifications apart and
// handed to the platform when the application goes to the background;
// coming back cancels them all.
class NotificationManager final : public INotificationManager,
                                  public General::ServicesInitialization::IInitializableService {
public:
    static constexpr const char* AreNotificationsEnabledKey = "are_notifications_enabled";
    static constexpr int MinNotificationHour = 10;
    // Exclusive: 21:59 is allowed, while 22:00 gets 12 hours added and becomes 10:00 the next day.
    static constexpr int MaxNotificationHour = 22;
    static constexpr int HoursInDay = 24;

    NotificationManager() = default;
    ~NotificationManager() override;
    // The subscribed handler holds this object's address, so a copy would have no subscription of
    // its own.
    NotificationManager(const NotificationManager&) = delete;
    NotificationManager& operator=(const NotificationManager&) = delete;

    // A manager of its own (the demo's); the queue's is another object.
    static INotificationManager& Instance();

    void InitilizeService(Trellis::Ioc::IServiceContainer& container, engine::Action<> onCompleteCallback,
                          ErrorCallback onErrorCallback) override;
    void Initialize() override;

    bool AreNotificationsEnabled() const override { return areNotificationsEnabled; }
    void SetAreNotificationsEnabled(bool value) override;
    const std::map<std::string, std::vector<std::string>>& RegisteredNotificationsIdentifiers() const override {
        return registeredNotificationsIdentifiers;
    }
    bool RegisterLocalNotification(NotificationData data) override;
    void UnregisterLocalNotification(const std::string& notificationId) override;
    void ClearAllNotifications() override;

    engine::DateTime VerifyDate(engine::DateTime t) const;
    engine::DateTime FindEmptyDateTime(engine::DateTime t) const;
    // The candidate is both input and result; on false it holds an unusable time, so
    // FindEmptyDateTime passes a copy.
    bool FindEmptyHour(const std::vector<engine::DateTime>& dates, engine::DateTime& candidate) const;
    bool CanRegisterNotificationForDate(engine::DateTime date, const std::string& id) const;

    const std::vector<NotificationData>& RegisteredNotifications() const { return registeredNotifications; }
    const std::vector<engine::DateTime>& NotificationDates() const { return notificationDates; }

    // Gap in hours; at 0 no two dates clash, as the distance is tested with a strict less-than.
    int minHoursBetweenNotifications = 1;

private:
    void OnApplicationEnteredBackground(bool isEnteredBackground);

    bool areNotificationsEnabled = true;
    // Keeps a repeated Initialize from adding the handler twice, and tells the destructor whether
    // to remove it.
    bool subscribed = false;
    std::vector<NotificationData> registeredNotifications;
    // Platform ids by notification id; the list stays empty until the notification is first
    // scheduled.
    std::map<std::string, std::vector<std::string>> registeredNotificationsIdentifiers;
    std::vector<engine::DateTime> notificationDates;
    // Filled by InitilizeService and emptied by Initialize, so that it runs at most once.
    engine::Action<> onCompleteCallback;
};

inline auto DescribeType(Trellis::TypeTag<NotificationManager>) {
    return Trellis::TypeSpec<NotificationManager>("Modules.Notification", "NotificationManager")
        .Implements<INotificationManager>();
}
inline General::InitializationQueue::InitQueueServiceAttribute DescribeInitQueueService(
    Trellis::TypeTag<NotificationManager>) {
    return General::InitializationQueue::InitQueueServiceAttribute(6, Trellis::TypeOf<INotificationManager>(), {});
}

}  // namespace Modules::Notification
