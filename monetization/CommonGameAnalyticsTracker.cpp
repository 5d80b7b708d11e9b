/*
 * Sends retention and session events, driven by one Initialize call and then by the background
 * notices it subscribes to. The first launch date and a flag for each retention event are kept in
 * the preferences, so they outlast a run; the session's start time lives only in memory.
 */
#include "monetization/CommonGameAnalyticsTracker.h"

#include <algorithm>
#include <cmath>

#include "framework/CustomPrefs.h"
#include "framework/native/KXApplicationStateRegister.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/CommonEvents.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"

namespace {
float sessionStartTimeInSeconds = 0.0f;
engine::StaticReset reset_{"CommonGameAnalyticsTracker", [] { sessionStartTimeInSeconds = 0.0f; }};
}  // namespace

void CommonGameAnalyticsTracker::Initialize() {
    TrySendRetentionEvent();
    CommonEvents::SendSessionStart();
    Modules::General::KXApplicationStateRegister::OnApplicationEnteredBackground +=
        &CommonGameAnalyticsTracker::OnApplicationEnteredBackground;
}

engine::DateTime CommonGameAnalyticsTracker::FirstLaunchDate() {
    return CustomPrefs::GetDateTime(FirstLaunchKey, engine::DateTime::MinValue);
}

void CommonGameAnalyticsTracker::SetFirstLaunchDate(engine::DateTime value) {
    CustomPrefs::SetDateTime(FirstLaunchKey, value, true);
}

std::int64_t CommonGameAnalyticsTracker::CurrentRetentionDay() {
    const engine::DateTime first = FirstLaunchDate();
    if (first == engine::DateTime::MinValue) return -1;
    const engine::DateTime now = engine::DateTime::Now();
    // A clock set back before the first launch gives a negative span and ends here too.
    if ((now - first).TotalHours() < FirstDayRetentionHoursOffset) return -1;
    // Days count from midnight of the first launch day. Launched at 23:00, the player is 3 hours
    // in at 02:00 and gets -1; at 03:30 it is 4.5 hours, and 27.5 hours from that midnight give
    // day 1.
    auto day = static_cast<std::int64_t>(std::trunc((now - first.Date()).TotalDays()));
    return std::find(RetentionsDays.begin(), RetentionsDays.end(), day) != RetentionsDays.end() ? day : -1;
}

std::string CommonGameAnalyticsTracker::RetentionEventName(std::int64_t day) {
    return "retention_" + std::to_string(day);
}

bool CommonGameAnalyticsTracker::IsRetentionEventAvailable(const std::string& eventName) {
    return !CustomPrefs::GetBool(eventName, false);
}

void CommonGameAnalyticsTracker::SaveRetentionEvent(const std::string& eventName) {
    CustomPrefs::SetBool(eventName, true);
}

void CommonGameAnalyticsTracker::TrySendRetentionEvent() {
    const std::int64_t day = CurrentRetentionDay();
    const std::string name = RetentionEventName(day);
    // The name built for -1 is never sent or saved, because the day is tested first.
    if (day != -1 && IsRetentionEventAvailable(name)) {
        if (auto* manager = Modules::Analytics::AnalyticsManager::Instance()) manager->SendEvent(name, {});
        SaveRetentionEvent(name);
        return;
    }
    // Written only while no date is stored, so later starts keep the original date.
    if (FirstLaunchDate() == engine::DateTime::MinValue) SetFirstLaunchDate(engine::DateTime::Now());
}

void CommonGameAnalyticsTracker::OnApplicationEnteredBackground(bool isEnteredBackground) {
    const float now = engine::Time::realtimeSinceStartup();
    if (isEnteredBackground) {
        // The cast drops the fraction: 12.9 seconds are sent as 12.
        CommonEvents::SendSessionFinish(static_cast<int>(now - sessionStartTimeInSeconds));
    } else {
        sessionStartTimeInSeconds = now;
        CommonEvents::SendSessionStart();
    }
}
