#pragma once
#include <optional>
#include <string>

#include "host/ExtendedVersion.h"
#include "host/TypeInfo.h"

namespace Modules::General::Abstraction {

// The A/B record of the consent dialogs: which dialog a device of the
// current OS version gets.
class AbTestPopupData {
public:
    static constexpr const char* DefaultTargetIosVersion = "14.5";
    static constexpr const char* DefaultCurrentIosVersion = "1.0";

    const std::string& AttPopupTargetIosVersion() const { return targetIosVersion.ToString(); }
    // Parses the text (ArgumentException when it is no version).
    void SetAttPopupTargetIosVersion(const std::string& text) { targetIosVersion = Trellis::ExtendedVersion(text); }
    // Made as "1.0" on first read when unset.
    const Trellis::ExtendedVersion& CurrentIosVersion();
    void SetCurrentIosVersion(Trellis::ExtendedVersion version) { currentIosVersion = std::move(version); }

    // The current version is at least the target.
    bool IsShowAttPopup() { return CurrentIosVersion() >= targetIosVersion; }
    // The current version is below the target.
    bool IsShowGdprPopup() { return CurrentIosVersion() < targetIosVersion; }

private:
    Trellis::ExtendedVersion targetIosVersion{DefaultTargetIosVersion};
    std::optional<Trellis::ExtendedVersion> currentIosVersion;
};

inline auto DescribeType(Trellis::TypeTag<AbTestPopupData>) {
    return Trellis::TypeSpec<AbTestPopupData>("Modules.General.Abstraction", "AbTestPopupData")
        .Constructors<Trellis::Ctor<>>();
}

}  // namespace Modules::General::Abstraction
