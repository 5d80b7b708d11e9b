/*
 * Builds placements with their rules in running order and answers whether an advert may show
 * there. A child merges its parent's rules into its own list and chains the two checkers, so
 * asking it never calls the parent's IsAvailable.
 */
#include "monetization/ads/AdPlacementSpec.h"

#include <algorithm>

namespace Modules::Advertising {

AdPlacementSpec::AdPlacementSpec(AdModule module, std::string name, const Rules* rules, Checker checker)
    : module_(module), name_(std::move(name)), checker_(std::move(checker)) {
    if (rules) rules_ = *rules;
    SortRules();
}

// The parent is read at once and must not be null; the checker then keeps it alive, even after the
// table replaces it.
AdPlacementSpec::AdPlacementSpec(std::string name, const std::shared_ptr<const AdPlacementSpec>& parent,
                                 const Rules* rules, Checker checker)
    : module_(parent->PlacementModule()), name_(std::move(name)) {
    // Both halves always run, own first; the parent's checker is read when asked.
    checker_ = [own = std::move(checker), parent](const std::string& placement) {
        bool first = own ? own(placement) : true;
        const auto& inherited = parent->PlacementAvailabilityChecker();
        bool second = inherited ? inherited(placement) : true;
        return first && second;
    };
    if (rules) rules_ = *rules;
    // Own rules go in first and the sort is stable, so own priorities 0 and 5 with an inherited 0
    // run as own 0, inherited 0, own 5.
    rules_.insert(rules_.end(), parent->AdAvailabilityParameters().begin(), parent->AdAvailabilityParameters().end());
    SortRules();
}

void AdPlacementSpec::SortRules() {
    std::stable_sort(rules_.begin(), rules_.end(),
                     [](const auto& a, const auto& b) { return a->Priority() < b->Priority(); });
}

bool AdPlacementSpec::IsAvailable() const {
    // The first refusal ends the search, so later rules and the checker don't run.
    for (const auto& rule : rules_)
        if (!rule->IsAvailable(name_)) return false;
    return checker_ ? checker_(name_) : true;
}

}  // namespace Modules::Advertising
