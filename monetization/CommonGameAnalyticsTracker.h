#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/time/DateTime.h"

// The session and retention events, once a group of typed analytics back
// ends has started.
class CommonGameAnalyticsTracker {
public:
    static constexpr int FirstDayRetentionHoursOffset = 4;
    static constexpr const char* RetentionEventFormat = "retention_{0}";
    static constexpr const char* FirstLaunchKey = "first_launch";
    static inline const std::vector<std::int64_t> RetentionsDays{1, 2};

    CommonGameAnalyticsTracker() = delete;

    // The day's retention event, "session_start", then the background watch.
    static void Initialize();
    static engine::DateTime FirstLaunchDate();
    static void SetFirstLaunchDate(engine::DateTime value);
    // -1 for none.
    static std::int64_t CurrentRetentionDay();
    static void TrySendRetentionEvent();
    static std::string RetentionEventName(std::int64_t day);
    static bool IsRetentionEventAvailable(const std::string& eventName);
    static void SaveRetentionEvent(const std::string& eventName);
    static void OnApplicationEnteredBackground(bool isEnteredBackground);
};
