#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/AnalyticsServiceType.h"

namespace Modules::Analytics {

// Text parameters of an event, in the order they were added; a missing
// value stays missing.
using EventParameters = std::vector<std::pair<std::string, std::optional<std::string>>>;

class IEventLogger {
public:
    virtual ~IEventLogger() = default;
    virtual void SendEvent(const std::string& eventName, const EventParameters& parameters) = 0;
};

// An event for one back end, named by its class.
class ITypedEventLogger {
public:
    virtual ~ITypedEventLogger() = default;
    virtual void SendEvent(const AnalyticsServiceType* type, const std::string& eventName,
                           const EventParameters& parameters) = 0;
};

}  // namespace Modules::Analytics
