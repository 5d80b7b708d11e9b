/*
 * Keeps placements by kind and name and answers whether one may show an advert. An unknown name is
 * served by a child of the kind's "Default", created on first request and stored, so asking can
 * add to the table.
 */
#include "monetization/ads/AdPlacementsController.h"

#include "framework/CustomDebug.h"
#include "monetization/ads/AdPlacementType.h"

namespace Modules::Advertising {

void AdPlacementsController::AddPlacement(AdPlacementSpecPtr spec) {
    auto& placements = advertisingPlacements_[spec->PlacementModule()];
    // Replaces a placement of the same name. Children built from the old one keep its rules and
    // checker, so register "Default" before unknown names are asked for.
    placements[spec->PlacementName()] = std::move(spec);
}

AdPlacementSpecPtr AdPlacementsController::GetPlacement(AdModule module, const std::string& name) const {
    auto kind = advertisingPlacements_.find(module);
    if (kind == advertisingPlacements_.end()) return nullptr;
    auto found = kind->second.find(name);
    return found == kind->second.end() ? nullptr : found->second;
}

bool AdPlacementsController::IsAdModuleByPlacementAvailable(AdModule module, const std::string& name) {
    auto kind = advertisingPlacements_.find(module);
    // A kind with no placements has no "Default" either, so there is nothing to fall back to.
    if (kind == advertisingPlacements_.end()) {
        CustomDebug::LogErrorFormat("Can't find {0} placement for {1}", engine::EnumToString(module), name);
        return false;
    }
    auto& placements = kind->second;
    if (auto found = placements.find(name); found != placements.end()) return found->second->IsAvailable();
    if (module == AdModule::Interstitial)
        CustomDebug::LogWarning(
            engine::Format("Can't find {0} placement for {1}. ", engine::EnumToString(module), name) +
            "Default placements configuration will be used");
    const std::string defaultName = General::Abstraction::AdPlacementType::DefaultPlacement;
    auto fallback = placements.find(defaultName);
    if (fallback == placements.end()) {
        CustomDebug::LogErrorFormat("Can't find {0} placement for {1}", engine::EnumToString(module), defaultName);
        return false;
    }
    // Stored so the warning comes once per name.
    auto child = std::make_shared<const AdPlacementSpec>(name, fallback->second, nullptr);
    placements.emplace(name, child);
    return child->IsAvailable();
}

}  // namespace Modules::Advertising
