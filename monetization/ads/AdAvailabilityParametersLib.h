#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "monetization/ads/AdAvailabilityParameter.h"

namespace Modules::Advertising {

using AdAvailabilityParameterPtr = std::shared_ptr<const General::Abstraction::AdAvailabilityParameter>;

// The rules of one manager by kind and name. A rule added under an existing
// name replaces the stored one, so placements built later take the new rule.
class AdAvailabilityParametersLib {
public:
    void Add(AdAvailabilityParameterPtr rule);
    void Add(const std::vector<AdAvailabilityParameterPtr>& rules);
    // Throws engine::KeyNotFoundException for an unknown kind or name.
    const AdAvailabilityParameterPtr& GetAdAvailabilityParameter(AdModule module, const std::string& name) const;

private:
    std::map<AdModule, std::map<std::string, AdAvailabilityParameterPtr>> adParameters_;
};

}  // namespace Modules::Advertising
