#include "progression/UpgradeManager.h"

#include "platform/core/StaticState.h"

engine::Event<UpgradeType>& UpgradeManager::OnUpgradeLeveledUp() {
    static engine::Event<UpgradeType> event;
    static engine::StaticReset reset{"UpgradeManager", [] { event.Clear(); }};
    return event;
}
