#pragma once
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using AnalyticsValue = std::variant<bool, std::int64_t, double, std::string>;

// An event's parameters by name, kept in the order they were first added:
// the service receives them as the caller wrote them. Equal when they hold
// the same pairs, whatever the order.
class AnalyticsParameters {
public:
    using value_type = std::pair<std::string, AnalyticsValue>;
    using const_iterator = std::vector<value_type>::const_iterator;

    AnalyticsParameters() = default;
    // A repeated name keeps its first value.
    AnalyticsParameters(std::initializer_list<value_type> pairs) {
        for (const value_type& pair : pairs) {
            if (!contains(pair.first)) pairs_.push_back(pair);
        }
    }

    AnalyticsValue& operator[](std::string_view name) {
        if (auto* found = Find(name)) return *found;
        return pairs_.emplace_back(std::string(name), AnalyticsValue{}).second;
    }
    const AnalyticsValue& at(std::string_view name) const {
        if (const auto* found = const_cast<AnalyticsParameters*>(this)->Find(name)) return *found;
        throw std::out_of_range("no analytics parameter " + std::string(name));
    }
    bool contains(std::string_view name) const { return const_cast<AnalyticsParameters*>(this)->Find(name); }
    std::size_t size() const { return pairs_.size(); }
    bool empty() const { return pairs_.empty(); }
    const_iterator begin() const { return pairs_.begin(); }
    const_iterator end() const { return pairs_.end(); }

    friend bool operator==(const AnalyticsParameters& a, const AnalyticsParameters& b) {
        if (a.size() != b.size()) return false;
        return std::all_of(a.begin(), a.end(), [&b](const value_type& pair) {
            return b.contains(pair.first) && b.at(pair.first) == pair.second;
        });
    }

private:
    AnalyticsValue* Find(std::string_view name) {
        for (value_type& pair : pairs_) {
            if (pair.first == name) return &pair.second;
        }
        return nullptr;
    }

    std::vector<value_type> pairs_;
};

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
