/*
 * Carries the description of one placement from the settings to AdPlacementBuilder: kind, name,
 * optional parent, rule names and an extra check. It only stores the values; names are resolved
 * when the builder reads them.
 */
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "monetization/AdModule.h"

namespace Modules::General::Abstraction {

// A placement as the manager's settings describe it; an empty parent name
// makes a root placement.
class AdPlacementModel {
public:
    using Checker = std::function<bool(const std::string& placement)>;

    // Root form: hands an empty parent name to the full constructor.
    AdPlacementModel(AdModule module, std::string name, std::optional<std::vector<std::string>> keys,
                     Checker checker = {})
        : AdPlacementModel(module, std::move(name), {}, std::move(keys), std::move(checker)) {}
    AdPlacementModel(AdModule module, std::string name, std::string existedPlacementName,
                     std::optional<std::vector<std::string>> keys, Checker checker = {})
        : module_(module),
          name_(std::move(name)),
          existed_(std::move(existedPlacementName)),
          keys_(std::move(keys)),
          checker_(std::move(checker)) {}

    AdModule PlacementModule() const { return module_; }
    const std::string& PlacementName() const { return name_; }
    const std::string& ExistedPlacementName() const { return existed_; }
    // No list and an empty list come to the same in AdPlacementBuilder: no own rules.
    const std::optional<std::vector<std::string>>& AvailabilityParametersKeys() const { return keys_; }
    // May be empty, which AdPlacementSpec treats as a check that passes; test it before calling.
    const Checker& PlacementAvailabilityChecker() const { return checker_; }

private:
    AdModule module_;
    std::string name_;
    std::string existed_;
    std::optional<std::vector<std::string>> keys_;
    Checker checker_;
};

}  // namespace Modules::General::Abstraction
