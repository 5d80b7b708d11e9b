/*
 * Stores availability rules in a map per advert kind and hands them out by name. Adding replaces
 * on a name clash, while a lookup throws instead of returning null, so callers can use the result
 * directly.
 */
#include "monetization/ads/AdAvailabilityParametersLib.h"

#include "framework/CustomDebug.h"
#include "platform/core/Exceptions.h"

namespace Modules::Advertising {

void AdAvailabilityParametersLib::Add(AdAvailabilityParameterPtr rule) {
    auto& rules = adParameters_[rule->ParameterModule()];
    auto found = rules.find(rule->ParameterName());
    if (found == rules.end()) {
        // The key is built from the rule's name before the pointer is moved into the node, as a
        // map pair constructs its first member first.
        rules.emplace(rule->ParameterName(), std::move(rule));
        return;
    }
    CustomDebug::LogWarning("Update " + engine::EnumToString(rule->ParameterModule()) + " placement " +
                            rule->ParameterName() + " availability");
    found->second = std::move(rule);
}

void AdAvailabilityParametersLib::Add(const std::vector<AdAvailabilityParameterPtr>& rules) {
    // Added in list order, so of two rules with the same kind and name the later one stays.
    for (const auto& rule : rules) Add(rule);
}

const AdAvailabilityParameterPtr& AdAvailabilityParametersLib::GetAdAvailabilityParameter(
    AdModule module, const std::string& name) const {
    auto kind = adParameters_.find(module);
    if (kind == adParameters_.end())
        throw engine::KeyNotFoundException("No availability rules for " + engine::EnumToString(module));
    auto rule = kind->second.find(name);
    if (rule == kind->second.end())
        throw engine::KeyNotFoundException("No " + engine::EnumToString(module) + " availability rule " + name);
    return rule->second;
}

}  // namespace Modules::Advertising
