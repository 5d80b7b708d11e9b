/*
 * Marks AbTestPopupData as a required A/B record during static initialisation and supplies its
 * current version on demand.
 */
#include "framework/abstraction/AbTestPopupData.h"

#include "framework/abstraction/RequiredAbDataStorage.h"

namespace Modules::General::Abstraction {

REQUIRED_AB_DATA(AbTestPopupData);

const Trellis::ExtendedVersion& AbTestPopupData::CurrentIosVersion() {
    // A version set earlier is kept.
    if (!currentIosVersion) currentIosVersion.emplace(DefaultCurrentIosVersion);
    return *currentIosVersion;
}

}  // namespace Modules::General::Abstraction
