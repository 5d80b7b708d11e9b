// The day counters of StatisticsManager: active days, returns per day since
// the first launch, and the first visit of each location.
#include <algorithm>
#include <climits>

#include "progression/AnalyticsKeys.h"
#include "progression/StatisticsManager.h"

void StatisticsManager::CheckActiveDays() {
    const engine::DateTime now = engine::DateTime::Now();
    const engine::DateTime last = LastActiveDay();
    // MinValue stands for no recorded day: the first call only sets the starting point and leaves
    // the subscription cooldown as it is.
    if (last == engine::DateTime::MinValue) {
        SetLastActiveDay(now);
        return;
    }
    // Counts full 24-hour spans, not calendar dates. From Monday 10:00, a check on Tuesday at
    // 09:00 gives 0 and keeps the old stamp; at 10:00 it gives 1 and ends the cooldown.
    if ((now - last).Days() >= 1) {
        SetLastActiveDay(now);
        SetIsSubscribeOnCooldown(false);
    }
}

void StatisticsManager::CheckRetentionEvents(bool isEnteredBackground) {
    if (!IsNeedSendRetentionEvents() || isEnteredBackground) return;
    const double days = (engine::DateTime::Now() - FirstLaunchTime()).TotalDays();
    // A clock set before the first launch gives day 0, and the upper bound keeps the cast within
    // int.
    const int dayIndex = static_cast<int>(std::clamp(days, 0.0, static_cast<double>(INT_MAX)));
    // At 2.7 days the index is 2. If day 1 was stored, the count restarts and this return becomes
    // the first of day 2.
    if (DayForCurrentDayReturnCount() < dayIndex) {
        SetDayForCurrentDayReturnCount(dayIndex);
        SetCurrentDayReturnCount(0);
    }
    SetCurrentDayReturnCount(CurrentDayReturnCount() + 1);
}

void StatisticsManager::BackgroundManager_OnBackgroundChanged(BackgroundType type) {
    const char* eventName = nullptr;
    switch (type) {
        case BackgroundType::IceArcticLocation:
            eventName = AnalyticsKeys::UNLOCKED_ICE;
            break;
        case BackgroundType::TundraLocation:
            eventName = AnalyticsKeys::UNLOCKED_TUNDRA;
            break;
        case BackgroundType::CastellanLocation:
            eventName = AnalyticsKeys::UNLOCKED_CASTELLAN;
            break;
        case BackgroundType::ColonyLocation:
            eventName = AnalyticsKeys::UNLOCKED_COLONY;
            break;
        default:
            return;
    }
    if (IsBackgroundUnlockedByType(type)) return;
    // The flag is set before sending, so later visits to this location stop at the check above.
    SetBackgroundUnlockedByType(type, true);
    SendSimpleEvent(eventName, AnalyticsType::DefaultGame);
}
