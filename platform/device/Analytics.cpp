/*
 * Accepts custom events, keeps a copy of each accepted one in memory and writes it to the device
 * log as JSON. A single mutex guards the enabled flag and the event list, and it is released
 * before the JSON is built and logged. The registered reset switches the service back on and
 * empties the list.
 */
#include "platform/device/Analytics.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/core/StaticState.h"
#include "platform/device/DeviceLog.h"

namespace engine {
namespace {

struct State {
    std::mutex mutex;
    bool enabled = true;
    std::vector<Analytics::CustomEventRecord> events;
};

State& state() {
    static State s;
    return s;
}

StaticReset reset_{"engine::Analytics", [] {
                       State& s = state();
                       std::lock_guard lock(s.mutex);
                       s.enabled = true;
                       s.events.clear();
                   }};

}  // namespace

AnalyticsResult Analytics::CustomEvent(std::string_view name) { return CustomEvent(name, {}); }

AnalyticsResult Analytics::CustomEvent(std::string_view name, const AnalyticsParameters& parameters) {
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        // Checked before the name, so an empty name sent to a disabled service gives
        // AnalyticsDisabled, not InvalidData.
        if (!s.enabled) return AnalyticsResult::AnalyticsDisabled;
        if (name.empty()) return AnalyticsResult::InvalidData;
        s.events.push_back({std::string(name), parameters});
    }
    // In the caller's order, as the service receives them.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& entry : parameters) {
        // The visit hands over the value in its held type, so an integer 5 is written as 5 and a
        // double 5.0 as 5.0.
        std::visit([&params, &entry](const auto& v) { params[entry.first] = v; }, entry.second);
    }
    // Dumped on one line; bytes that are not valid UTF-8 are replaced, since the default handler
    // would throw after the event had already been stored.
    DeviceLog::Record("Analytics", "custom event " + std::string(name) + " " +
                                       params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return AnalyticsResult::Ok;
}

bool Analytics::enabled() {
    std::lock_guard lock(state().mutex);
    return state().enabled;
}

void Analytics::SetEnabled(bool enabled) {
    std::lock_guard lock(state().mutex);
    state().enabled = enabled;
}

std::vector<Analytics::CustomEventRecord> Analytics::RecordedEvents() {
    std::lock_guard lock(state().mutex);
    // The copy is made before the lock is released, so callers can walk it while other threads add
    // events.
    return state().events;
}

const char* ToString(AnalyticsResult result) {
    switch (result) {
        case AnalyticsResult::Ok:
            return "Ok";
        case AnalyticsResult::NotInitialized:
            return "NotInitialized";
        case AnalyticsResult::AnalyticsDisabled:
            return "AnalyticsDisabled";
        case AnalyticsResult::TooManyItems:
            return "TooManyItems";
        case AnalyticsResult::SizeLimitReached:
            return "SizeLimitReached";
        case AnalyticsResult::TooManyRequests:
            return "TooManyRequests";
        case AnalyticsResult::InvalidData:
            return "InvalidData";
        case AnalyticsResult::UnsupportedPlatform:
            return "UnsupportedPlatform";
    }
    return "Ok";
}

}  // namespace engine
