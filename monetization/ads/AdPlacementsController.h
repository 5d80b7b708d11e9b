#pragma once
#include <map>
#include <string>

#include "monetization/ads/AdPlacementSpec.h"

namespace Modules::Advertising {

// The placements of one manager by kind and name; an unknown name falls back
// to a stored child of the kind's "Default".
class AdPlacementsController {
public:
    void AddPlacement(AdPlacementSpecPtr spec);
    // Never falls back.
    AdPlacementSpecPtr GetPlacement(AdModule module, const std::string& name) const;
    bool IsAdModuleByPlacementAvailable(AdModule module, const std::string& name);

private:
    std::map<AdModule, std::map<std::string, AdPlacementSpecPtr>> advertisingPlacements_;
};

}  // namespace Modules::Advertising
