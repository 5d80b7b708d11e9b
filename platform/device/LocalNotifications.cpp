/*
 * Holds the channels and the scheduled notifications in one static State that has no lock. Sending
 * appends an entry under a fresh id and cancelling erases by that id, so the list stays in sending
 * order. The calls that change this state also write a log line. Nothing here compares a fire time
 * with the clock, so an entry stays until it is cancelled or the state is reset.
 */
#include "platform/device/LocalNotifications.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Debug.h"
#include "platform/core/StaticState.h"
#include "platform/device/DeviceLog.h"

namespace engine {
namespace {

struct State {
    std::vector<NotificationChannel> channels;
    std::vector<LocalNotifications::Scheduled> scheduled;
    int nextId = 1;
};

State& state() {
    static State s;
    return s;
}

// Replacing the whole State also puts nextId back to 1, so ids handed out before a reset can occur
// again.
StaticReset reset_{"engine::LocalNotifications", [] { state() = State{}; }};

}  // namespace

// Fractions of a second are dropped. The date part counts years from 1 March, which puts the leap
// day at the end of a year and keeps it out of the month arithmetic.
std::string FormatTicks(std::int64_t ticks) {
    constexpr std::int64_t kTicksPerSecond = 10'000'000;
    constexpr std::int64_t kDaysTo1970 = 719162;  // 0001-01-01 to 1970-01-01
    std::int64_t seconds = ticks / kTicksPerSecond;
    std::int64_t days = seconds / 86400;
    const std::int64_t secondOfDay = seconds % 86400;
    // Civil date from days since 1970-01-01 (proleptic Gregorian).
    std::int64_t z = days - kDaysTo1970 + 719468;
    // An era is 400 years, or 146097 days, after which the calendar repeats. For ticks 0, z is
    // 306, so era is 0 and doe is 306.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // The corrections take out the leap days so that dividing by 365 gives the year within the
    // era, 0 to 399.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, and five of them span 153 days. Day 306 gives mp 10, day 1 and
    // month 1; January belongs to the next civil year, so the result is 0001-01-01.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day),
                  static_cast<long long>(secondOfDay / 3600), static_cast<long long>(secondOfDay / 60 % 60),
                  static_cast<long long>(secondOfDay % 60));
    return buf;
}

void LocalNotifications::RegisterNotificationChannel(const NotificationChannel& channel) {
    auto& channels = state().channels;
    // Registering a known id replaces that channel in place, which keeps ids unique.
    auto it = std::find_if(channels.begin(), channels.end(), [&](const auto& c) { return c.id == channel.id; });
    if (it != channels.end()) {
        *it = channel;
    } else {
        channels.push_back(channel);
    }
    DeviceLog::Record("Notifications", "register channel " + channel.id + " \"" + channel.name + "\" importance " +
                                           std::to_string(static_cast<int>(channel.importance)));
}

std::optional<NotificationChannel> LocalNotifications::GetNotificationChannel(std::string_view id) {
    for (const auto& c : state().channels) {
        if (c.id == id) return c;
    }
    return std::nullopt;
}

int LocalNotifications::SendNotification(const LocalNotification& notification, std::string_view channelId) {
    State& s = state();
    if (!GetNotificationChannel(channelId)) {
        Debug::LogWarning("Notification channel is not registered: " + std::string(channelId));
    }
    const int id = s.nextId++;
    s.scheduled.push_back({id, std::string(channelId), notification});
    DeviceLog::Record("Notifications", "send " + std::to_string(id) + " on " + std::string(channelId) + " at " +
                                           FormatTicks(notification.fireTime) + " \"" + notification.title + "\" \"" +
                                           notification.text + "\"");
    return id;
}

void LocalNotifications::CancelNotification(int id) {
    const auto removed = std::erase_if(state().scheduled, [id](const auto& n) { return n.id == id; });
    DeviceLog::Record("Notifications", "cancel " + std::to_string(id) + (removed ? "" : " (not scheduled)"));
}

void LocalNotifications::CancelAllNotifications() {
    state().scheduled.clear();
    DeviceLog::Record("Notifications", "cancel all");
}

std::vector<LocalNotifications::Scheduled> LocalNotifications::ScheduledNotifications() { return state().scheduled; }

}  // namespace engine
