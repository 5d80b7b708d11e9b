#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "monetization/ads/AdAvailabilityParametersLib.h"

namespace Modules::Advertising {

// A live placement: its rules sorted by priority, then its checker. A child
// holds a copy of its parent's rules and asks the parent's checker after its
// own, always with the child's name.
class AdPlacementSpec {
public:
    using Checker = std::function<bool(const std::string& placement)>;
    using Rules = std::vector<AdAvailabilityParameterPtr>;

    AdPlacementSpec(AdModule module, std::string name, const Rules* rules, Checker checker = {});
    AdPlacementSpec(std::string name, const std::shared_ptr<const AdPlacementSpec>& parent, const Rules* rules,
                    Checker checker = {});

    AdModule PlacementModule() const { return module_; }
    const std::string& PlacementName() const { return name_; }
    const Rules& AdAvailabilityParameters() const { return rules_; }
    const Checker& PlacementAvailabilityChecker() const { return checker_; }

    bool IsAvailable() const;

private:
    void SortRules();

    AdModule module_;
    std::string name_;
    Rules rules_;
    Checker checker_;
};

using AdPlacementSpecPtr = std::shared_ptr<const AdPlacementSpec>;

}  // namespace Modules::Advertising
