/*
 * Resolves a placement model's rule names and parent name into a finished AdPlacementSpec. Rules
 * come first, then the parent, so an unknown rule name is reported before a missing parent.
 */
#include "monetization/ads/AdPlacementBuilder.h"

#include "platform/core/Exceptions.h"

namespace Modules::Advertising {

AdPlacementSpecPtr AdPlacementBuilder::CreatePlacementSpec(const General::Abstraction::AdPlacementModel& model) const {
    AdPlacementSpec::Rules rules;
    // A model without a key list gets no rules of its own; a child still takes over its parent's.
    if (const auto& keys = model.AvailabilityParametersKeys())
        for (const auto& key : *keys)
            rules.push_back(availabilityParametersLib_.GetAdAvailabilityParameter(model.PlacementModule(), key));
    if (model.ExistedPlacementName().empty())
        return std::make_shared<const AdPlacementSpec>(model.PlacementModule(), model.PlacementName(), &rules,
                                                       model.PlacementAvailabilityChecker());
    // The parent must already be registered under the same kind, so models have to be built and
    // added parents first.
    auto parent = placementsController_.GetPlacement(model.PlacementModule(), model.ExistedPlacementName());
    if (!parent)
        throw engine::ArgumentException(engine::EnumToString(model.PlacementModule()) + " placement with name " +
                                        model.ExistedPlacementName() + " doesn't exist");
    return std::make_shared<const AdPlacementSpec>(model.PlacementName(), parent, &rules,
                                                   model.PlacementAvailabilityChecker());
}

}  // namespace Modules::Advertising
