#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using AnalyticsValue = std::variant<bool, std::int64_t, double, std::string>;
using AnalyticsParameters = std::map<std::string, AnalyticsValue>;

enum class AnalyticsResult : int {
    Ok = 0,
    NotInitialized = 1,
    AnalyticsDisabled = 2,
    TooManyItems = 3,
    SizeLimitReached = 4,
    TooManyRequests = 5,
    InvalidData = 6,
    UnsupportedPlatform = 7,
};
const char* ToString(AnalyticsResult result);

// The engine's analytics service. The desktop stand-in records each custom
// event (DeviceLog, service "Analytics") and keeps them for tests. Any thread.
class Analytics {
public:
    struct CustomEventRecord {
        std::string name;
        AnalyticsParameters parameters;
    };

    // An empty name is refused as InvalidData; a disabled service refuses
    // everything.
    static AnalyticsResult CustomEvent(std::string_view name);
    static AnalyticsResult CustomEvent(std::string_view name, const AnalyticsParameters& parameters);

    static bool enabled();
    static void SetEnabled(bool enabled);

    static std::vector<CustomEventRecord> RecordedEvents();
};

}  // namespace engine
