#pragma once
#include <functional>
#include <string>
#include <utility>

#include "monetization/AdModule.h"

namespace Modules::General::Abstraction {

// A named rule that decides whether an advert of its kind may show at a
// placement; placements share one object per rule.
class AdAvailabilityParameter {
public:
    using Check = std::function<bool(const std::string& placement)>;

    AdAvailabilityParameter(AdModule module, std::string name, Check check, int priority = 0)
        : module_(module), name_(std::move(name)), priority_(priority), check_(std::move(check)) {}

    AdModule ParameterModule() const { return module_; }
    const std::string& ParameterName() const { return name_; }
    // Lower runs earlier.
    int Priority() const { return priority_; }

    bool IsAvailable(const std::string& placement) const { return check_(placement); }

private:
    AdModule module_;
    std::string name_;
    int priority_;
    Check check_;
};

}  // namespace Modules::General::Abstraction
