#pragma once
#include <vector>

#include "framework/SingletonBehaviour.h"
#include "progression/LocalNotificationType.h"

// The game's reminder schedule (not the framework's notification service).
// For now it only records which reminders were asked to be rescheduled.
class NotificationManager : public SingletonBehaviour<NotificationManager> {
public:
    void UpdateNotification(LocalNotificationType type) { requests.push_back(type); }
    const std::vector<LocalNotificationType>& Requests() const { return requests; }

private:
    std::vector<LocalNotificationType> requests;
};
