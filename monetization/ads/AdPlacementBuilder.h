#pragma once
#include "monetization/ads/AdPlacementModel.h"
#include "monetization/ads/AdPlacementsController.h"

namespace Modules::Advertising {

// Turns a placement model into a live placement over the registry's rules
// and the table's parents; registering it is the caller's step.
class AdPlacementBuilder {
public:
    AdPlacementBuilder(const AdAvailabilityParametersLib& lib, const AdPlacementsController& placementsController)
        : availabilityParametersLib_(lib), placementsController_(placementsController) {}

    // Throws engine::KeyNotFoundException for an unknown rule name and
    // engine::ArgumentException for a missing parent.
    AdPlacementSpecPtr CreatePlacementSpec(const General::Abstraction::AdPlacementModel& model) const;

private:
    const AdAvailabilityParametersLib& availabilityParametersLib_;
    const AdPlacementsController& placementsController_;
};

}  // namespace Modules::Advertising
