#pragma once
#include <map>
#include <string>
#include <vector>

#include "host/TypeInfo.h"
#include "platform/time/DateTime.h"

namespace Modules::Notification {

// A local notification request: fires at fireDate (local time) and on the
// following days, notificationShowCount days in all. An empty title means
// the application's product name.
struct NotificationData {
    std::string notificationId;
    std::string notificationTitle;
    std::string notificationText;
    engine::DateTime fireDate;
    int notificationShowCount = 0;

    NotificationData() = default;
    NotificationData(std::string id, std::string text, engine::DateTime fireDate, int showCount, std::string title = {})
        : notificationId(std::move(id)),
          notificationTitle(std::move(title)),
          notificationText(std::move(text)),
          fireDate(fireDate),
          notificationShowCount(showCount) {}
};

class INotificationManager {
public:
    virtual ~INotificationManager() = default;
    virtual bool AreNotificationsEnabled() const = 0;
    virtual void SetAreNotificationsEnabled(bool value) = 0;
    // Each request's platform ids (decimal text), by request id.
    virtual const std::map<std::string, std::vector<std::string>>& RegisteredNotificationsIdentifiers() const = 0;
    virtual void Initialize() = 0;
    virtual bool RegisterLocalNotification(NotificationData data) = 0;
    virtual void UnregisterLocalNotification(const std::string& notificationId) = 0;
    virtual void ClearAllNotifications() = 0;
};

inline auto DescribeType(Modules::Trellis::TypeTag<INotificationManager>) {
    return Modules::Trellis::TypeSpec<INotificationManager>("Modules.Notification", "INotificationManager");
}

}  // namespace Modules::Notification
