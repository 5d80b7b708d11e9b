/*
 * Holds requests for local notifications in memory and gives them to the platform when the
 * application goes to the background. RegisterLocalNotification moves a date into the allowed
 * hours, checks it and records it, but schedules nothing. The background handler later walks the
 * stored requests, checks each date afresh and schedules those that pass. Both paths share
 * notificationDates, the taken times against which spacing is measured. Initialize must come
 * before registration, since it subscribes the handler and, when notifications are enabled, drops
 * the requests held so far.
 */
#include "monetization/NotificationManager.h"

#include <algorithm>
#include <cmath>

#include "framework/CustomDebug.h"
#include "framework/CustomPrefs.h"
#include "framework/init/InitQueueServiceRegistry.h"
#include "framework/native/KXApplicationStateRegister.h"
#include "monetization/PlatformNotificationManager.h"
#include "platform/core/Application.h"
#include "platform/core/StaticState.h"
#include "platform/format/Format.h"

namespace Modules::Notification {

INIT_QUEUE_REGISTER_SERVICE(NotificationManager);

namespace {

std::unique_ptr<NotificationManager>& StoredInstance() {
    static std::unique_ptr<NotificationManager> instance;
    return instance;
}
engine::StaticReset reset_{"Modules::Notification::NotificationManager", [] { StoredInstance().reset(); }};

using BackgroundHandler = General::KXApplicationStateRegister::Handler;

// Both += and -= build their handler here from the same object and method, so that the removal
// matches the addition.
BackgroundHandler HandlerOf(NotificationManager* manager, void (NotificationManager::*method)(bool)) {
    return BackgroundHandler(manager, method);
}

double HoursBetween(engine::DateTime a, engine::DateTime b) { return std::abs((a - b).TotalHours()); }

}  // namespace

NotificationManager::~NotificationManager() {
    // The event is static and would otherwise keep a handler to a destroyed object.
    if (subscribed) {
        General::KXApplicationStateRegister::OnApplicationEnteredBackground -=
            HandlerOf(this, &NotificationManager::OnApplicationEnteredBackground);
    }
}

INotificationManager& NotificationManager::Instance() {
    auto& instance = StoredInstance();
    // The new object is not initialized here; until Initialize is called it gets no background
    // events.
    if (!instance) instance = std::make_unique<NotificationManager>();
    return *instance;
}

void NotificationManager::InitilizeService(Trellis::Ioc::IServiceContainer&, engine::Action<> onComplete,
                                           ErrorCallback) {
    onCompleteCallback = std::move(onComplete);
    Initialize();
}

void NotificationManager::Initialize() {
    if (!subscribed) {
        General::KXApplicationStateRegister::OnApplicationEnteredBackground +=
            HandlerOf(this, &NotificationManager::OnApplicationEnteredBackground);
        subscribed = true;
    }
    areNotificationsEnabled = CustomPrefs::GetBool(AreNotificationsEnabledKey, true);
    // Moving the callback out first means a second Initialize cannot run it again.
    engine::Action<> complete = std::move(onCompleteCallback);
    onCompleteCallback = nullptr;
    if (areNotificationsEnabled) {
        PlatformNotificationManager::Initialize(complete);
        ClearAllNotifications();
    } else if (complete) {
        complete();
    }
}

void NotificationManager::SetAreNotificationsEnabled(bool value) {
    // An unchanged value writes nothing to the preferences.
    if (value == areNotificationsEnabled) return;
    areNotificationsEnabled = value;
    CustomPrefs::SetBool(AreNotificationsEnabledKey, value);
}

// Answers true when at least one of the notificationShowCount daily dates passes. With a count of
// 3 and a first date of yesterday 12:00, at 11:00 today day 0 is refused while today and tomorrow
// are kept, if no other date is near.
bool NotificationManager::RegisterLocalNotification(NotificationData data) {
    data.fireDate = VerifyDate(data.fireDate);
    if (registeredNotificationsIdentifiers.contains(data.notificationId)) {
        CustomDebug::LogError("Notification id already exists, notification " + data.notificationId + " won't be set!");
        return false;
    }
    if (data.notificationShowCount <= 0) return false;
    bool any = false;
    for (int i = 0; i < data.notificationShowCount; ++i) {
        engine::DateTime date = data.fireDate.AddDays(i);
        if (CanRegisterNotificationForDate(date, data.notificationId)) {
            notificationDates.push_back(date);
            any = true;
        }
    }
    if (!any) return false;
    // The empty entry marks the id as taken; platform ids join it on scheduling. It must be made
    // before data is moved from, as it reads the id.
    registeredNotificationsIdentifiers[data.notificationId] = {};
    registeredNotifications.push_back(std::move(data));
    return true;
}

// Hours 10 to 21 pass unchanged, even if the time is taken. Others move to hour 10 and keep their
// minutes: 08:30 gets 2 hours and becomes 10:30, 23:15 gets 24 + 10 - 23 = 11 hours and becomes
// 10:15 the next day. Only moved dates look for a free time.
engine::DateTime NotificationManager::VerifyDate(engine::DateTime t) const {
    const int hour = t.Hour();
    if (hour >= MinNotificationHour && hour < MaxNotificationHour) return t;
    engine::DateTime moved = hour < MinNotificationHour ? t.AddHours(MinNotificationHour - hour)
                                                        : t.AddHours(HoursInDay + MinNotificationHour - hour);
    return FindEmptyDateTime(moved);
}

engine::DateTime NotificationManager::FindEmptyDateTime(engine::DateTime t) const {
    std::vector<engine::DateTime> sameDay;
    for (const auto& d : notificationDates) {
        if (d.Day() == t.Day() && d.Month() == t.Month()) sameDay.push_back(d);
    }
    engine::DateTime candidate = t;
    if (FindEmptyHour(sameDay, candidate) && candidate.Hour() <= MaxNotificationHour - 1) return candidate;
    // No free time before 22:00 that day: the date goes back as it came, and
    // CanRegisterNotificationForDate makes the decision.
    return t;
}

// Pushes the candidate later until it is far enough from all dates, and gives up when it leaves
// their day. After each push the whole list is scanned again, because the new time may clash with
// a date already passed. With 10:00 and 11:00 taken and a gap of 1, 10:30 goes to 11:30, then to
// 12:30.
bool NotificationManager::FindEmptyHour(const std::vector<engine::DateTime>& dates, engine::DateTime& candidate) const {
    bool result = true;
    for (const auto& x : dates) {
        if (HoursBetween(candidate, x) < minHoursBetweenNotifications) {
            candidate = candidate.AddHours(minHoursBetweenNotifications);
            if (x.Day() == candidate.Day()) {
                result = FindEmptyHour(dates, candidate);
            } else {
                return false;
            }
        }
    }
    return result;
}

bool NotificationManager::CanRegisterNotificationForDate(engine::DateTime date, const std::string& id) const {
    const engine::DateTime now = engine::DateTime::Now();
    if (date <= now) {
        CustomDebug::LogWarning(engine::Format("Notification date {0} is less than {1}, notification {2} won't be set!",
                                               date.ToString(), now.ToString(), id));
        return false;
    }
    if (date >= now.AddYears(1)) {
        CustomDebug::LogError("Notification date is to big, notification " + id + " won't be set!");
        return false;
    }
    for (const auto& d : notificationDates) {
        // Strictly less: with a gap of 1 and 12:00 taken, 12:59 is refused and 13:00 is accepted.
        if (HoursBetween(date, d) < minHoursBetweenNotifications) {
            CustomDebug::LogError("Time between notifications less, then minimal, notification " + id +
                                  " won't be set!");
            return false;
        }
    }
    return true;
}

void NotificationManager::OnApplicationEnteredBackground(bool isEnteredBackground) {
    PlatformNotificationManager::ClearAllNotifications();
    // The dates recorded at registration must go first, or each request would clash with its own
    // entry at distance 0.
    notificationDates.clear();
    if (!isEnteredBackground || !areNotificationsEnabled) return;
    for (auto& request : registeredNotifications) {
        for (int i = 0; i < request.notificationShowCount; ++i) {
            engine::DateTime date = request.fireDate.AddDays(i);
            if (!CanRegisterNotificationForDate(date, request.notificationId)) continue;
            const std::string& title =
                request.notificationTitle.empty() ? engine::Application::productName() : request.notificationTitle;
            std::string platformId = PlatformNotificationManager::ScheduleLocalNotification(
                request.notificationId + "_" + std::to_string(i), title, request.notificationText, date);
            // Kept so that UnregisterLocalNotification can cancel this notification on the
            // platform.
            registeredNotificationsIdentifiers[request.notificationId].push_back(platformId);
            notificationDates.push_back(date);
        }
    }
}

void NotificationManager::UnregisterLocalNotification(const std::string& notificationId) {
    if (auto it = registeredNotificationsIdentifiers.find(notificationId);
        it != registeredNotificationsIdentifiers.end()) {
        for (const auto& platformId : it->second) PlatformNotificationManager::ClearNotification(platformId);
        registeredNotificationsIdentifiers.erase(it);
    }
    for (auto it = registeredNotifications.begin(); it != registeredNotifications.end();) {
        if (it->notificationId != notificationId) {
            ++it;
            continue;
        }
        auto date = std::find(notificationDates.begin(), notificationDates.end(), it->fireDate);
        if (date != notificationDates.end()) notificationDates.erase(date);
        it = registeredNotifications.erase(it);
    }
}

void NotificationManager::ClearAllNotifications() {
    notificationDates.clear();
    registeredNotifications.clear();
    registeredNotificationsIdentifiers.clear();
    PlatformNotificationManager::ClearAllNotifications();
}

}  // namespace Modules::Notification
